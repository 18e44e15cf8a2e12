#!/usr/bin/env python3
"""Writes resources/Scenes/MainMenuScene.json: the main menu and its panels.

The layout lives here as code so that rows and grids stay consistent; run it after a
change and commit both files:  python3 tools/scenes/main_menu_scene.py
"""
import json
import os

NAVY = [0.09, 0.11, 0.17, 1]


def obj(name, pos=None, comps=None, children=None, active=True):
    o = {"name": name}
    if pos is not None:
        o["position"] = [pos[0], pos[1], 0]
    if not active:
        o["active"] = False
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def sprite(name, depth, w=None, h=None, color=None, sliced=False):
    c = {"type": "UISprite", "sprite": name, "depth": depth}
    if w is not None:
        c["width"] = w
        c["height"] = h
    if color is not None:
        c["color"] = color
    if sliced:
        c["type_"] = "sliced"
    return c


def fix(c):
    if "type_" in c:
        c["spriteType"] = c.pop("type_")
    return c


def label(text, size, depth, color=None, align="center"):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "alignment": align}
    if color:
        c["color"] = color
    if align == "left":
        c["pivot"] = "left"
    return c


def button(name, pos, back, depth, caption=None, w=None, h=None, children=None, active=True):
    kids = []
    if caption:
        kids.append(obj("Sprite", None, [sprite(caption, depth + 1)]))
    kids += children or []
    return obj(name, pos, [sprite(back, depth, w, h, sliced=w is not None), {"type": "UIBoxCollider"}], kids,
               active)


def panel(depth, extra=None):
    c = {"type": "UIPanel", "depth": depth}
    if extra:
        c.update(extra)
    return c


def popup(w, h, depth):
    return fix(sprite("panel_popup", depth, w, h, sliced=True))


def side_button(name, pos, icon, text):
    return obj(name, pos, [fix(sprite("panel", 3, 150, 120, sliced=True)), {"type": "UIBoxCollider"}], [
        obj("Icon_Sprite", (0, 14), [sprite(icon, 4, 64, 64)]),
        obj("Caption_Label", (0, -38), [label(text, 22, 5, [1, 0.95, 0.8, 1])]),
        obj("Reminder_Sprite", (58, 44), [sprite("reminder_dot", 6)], active=False),
    ])


def main_panel():
    return obj("MainMenu_Panel", None, [panel(0)], [
        obj("Background_Sprite", None, [sprite("white", -95, 2600, 800, [0.12, 0.15, 0.24, 1])]),
        obj("Glow_Sprite", (0, 60), [sprite("glow", -90, 900, 700, [1, 0.85, 0.4, 0.35])]),
        obj("Floor_Sprite", (0, -320), [sprite("white", -85, 2600, 160, [0.36, 0.22, 0.14, 1])]),
        obj("Piste_Sprite", (0, -305), [sprite("white", -80, 2600, 70, [0.80, 0.85, 0.92, 1])]),
        obj("PisteCentre_Sprite", (0, -305), [sprite("white", -79, 6, 70, [1, 1, 1, 1])]),
        obj("PisteLineLeft_Sprite", (-420, -305), [sprite("white", -79, 6, 70, [1, 1, 1, 1])]),
        obj("PisteLineRight_Sprite", (420, -305), [sprite("white", -79, 6, 70, [1, 1, 1, 1])]),
        obj("Title_Sprite", (0, 210), [sprite("title", 2)]),
        obj("Player_Model", (-360, -70), [sprite("coach", 1, 280, 280)]),
        button("Play_Button", (0, -5), "Down_button1", 3, "button_play", 320, 100),
        button("Club_Button", (0, -120), "Down_button1", 3, "MINI-GAME", 320, 84),
        button("MoreGame_Button", (0, -220), "Down_button1", 3, "button_more game", 320, 84,
               children=[obj("Reminder_Sprite", (150, 34), [sprite("reminder_dot", 6)], active=False)]),
        obj("Setting_Button", (420, 290), [sprite("settings_button", 3), {"type": "UIBoxCollider"}],
            [obj("Sprite", None, [sprite("gear", 4, 56, 56)])]),
        side_button("DailyLogin_Button", (400, 130), "coin", "DAILY"),
        side_button("Sale_Button", (400, -5), "sale_black", "SALE"),
        side_button("Ranking_Button", (400, -140), "star_icon", "RANKING"),
        # Behind every open panel: a tap beside the panel lands here. Raised to depth 100
        # it dims the menu; lowered to -100 it lies below every widget of the menu.
        obj("BackCollider", None, [sprite("white", -100, 2600, 800, [0, 0, 0, 0.55]), {"type": "UIBoxCollider"}]),
    ])


def toggle_pair(parent, yes, no, group, title_sprite, y):
    def tg(name, x):
        return obj(name, (x, 0), [sprite("Setting_button", 12), {"type": "UIBoxCollider"},
                                  {"type": "UIToggle", "group": group}],
                   [obj("Sprite", None, [sprite("off1", 13)])])
    return obj(parent, (0, y), [], [
        obj("Title_Sprite", (-190, 0), [sprite(title_sprite, 12)]),
        tg(yes, 90),
        tg(no, 250),
    ])


def settings():
    return obj("SettingParent", None, [panel(10)], [
        obj("SettingBackGround_Sprite", None, [popup(760, 400, 10), {"type": "UIBoxCollider"}], [
            obj("Title_Sprite", (0, 150), [sprite("settings", 12)]),
            obj("Setting_Parent", None, [], [
                toggle_pair("Music_Choice_Parent", "Music_Yes_Toggle", "Music_No_Toggle", 11, "music", 40),
                toggle_pair("Push_Choice_Parent", "Push_Yes_Toggle", "Push_No_Toggle", 12, "push", -80),
            ]),
            button("Close_Button", (360, 180), "close_button", 14),
        ], active=False),
    ])


def ranking():
    rows = []
    for k in range(9):
        avatar = obj("Avatar_Sprite", (-200, 0), [sprite("touxiang_1", 22)])
        avatar["scale"] = [0.78, 0.78, 1]
        rows.append(obj("Info_Sprite_%d" % k, (0, 150 - k * 100),
                        [fix(sprite("background_2", 21, 720, 92, sliced=True))], [
            obj("RankingNum_2", (-322, 0), [sprite("shuzi_1", 22)]),
            obj("RankingNum_1", (-294, 0), [sprite("shuzi_0", 22)]),
            avatar,
            obj("Name_Label", (-150, 0), [dict(label("", 24, 23, [1, 1, 1, 1], "left"), width=245, height=80)]),
            obj("Gem_Sprite", (115, 0), [sprite("gem", 22, 44, 44)], [
                obj("Gem_Value", (32, 0), [label("0", 26, 23, [0.7, 0.95, 1, 1], "left")]),
            ]),
            button("Chanllenge_Button", (270, 0), "taskButton_1", 22, "challenge"),
        ]))
    return obj("Ranking_Parent", None, [panel(20), {"type": "RankingUI"}], [
        obj("Background_Sprite", (0, -20), [popup(820, 620, 19), {"type": "UIBoxCollider"}]),
        obj("TitleBackGround_Sprite", (0, 250), [fix(sprite("title_bar", 25, 520, 90, sliced=True))], [
            obj("Title_Sprite", (0, 4), [sprite("ranking_title", 26)]),
            button("Back_Button", (-360, 0), "back_button", 26),
            obj("Clock_Sprite", (330, -2), [sprite("clock", 26, 56, 56)], [
                obj("Time_Label", (40, 0), [label("04:00:00", 28, 27, [1, 0.9, 0.5, 1], "left")]),
            ], active=False),
        ]),
        obj("Ranking_ScrollView", (0, -40), [panel(21, {"clipping": "rect", "clipRect": [0, 0, 760, 500]}),
                                             {"type": "UIScrollView", "movement": "vertical"}], [
            obj("Ranking_Collider", None, [], rows),
        ]),
    ], active=False)


def daily():
    rewards = [("coin", "200"), ("gem", "20"), ("coin", "500"), ("coin", "800"), ("gem", "30"),
               ("coin", "1200"), ("gem", "40")]
    days = []
    for i, (icon, amount) in enumerate(rewards):
        x = -300 + (i % 4) * 200 if i < 4 else -200 + (i - 4) * 200
        y = 80 if i < 4 else -110
        days.append(obj("Day_%d" % (i + 1), (x, y + 30), [fix(sprite("panel_paper", 31, 170, 170, sliced=True))], [
            obj("Title_Sprite", (0, 58), [sprite("day_%d" % (i + 1), 32)]),
            obj("Icon_Sprite", (0, 5), [sprite(icon, 32, 64, 64)]),
            obj("Amount_Label", (0, -50), [label(amount, 30, 33, [0.35, 0.2, 0.05, 1])]),
            obj("Mask_Sprite", None, [sprite("day_mask", 34, 170, 170)]),
            obj("Choice_Sprite", None, [sprite("tick", 35, 96, 96),
                                        {"type": "TweenScale", "from": 2, "to": 1, "duration": 0.3}], active=False),
        ]))
    return obj("DailyLoginParent", None, [panel(30), {"type": "TweenScale", "from": 0.6, "to": 1, "duration": 0.2}], [
        obj("DailyLogin_Sprite", None, [popup(900, 620, 30), {"type": "UIBoxCollider"}, {"type": "DailyLoginUI"}], [
            obj("Title_Sprite", (0, 255), [sprite("daily_title", 32)]),
            *days,
            button("Receive_Button", (0, -225), "button1", 32, "receive"),
            button("Close_Button", (420, 280), "close_button", 36),
        ], active=False),
    ])


def club():
    return obj("MiniGame_Parent", None, [panel(15), {"type": "ClubUI"}], [
        obj("GameButtonParent", None, [], [
            button("Bubble_Button", (-170, -60), "mini_button1", 16, "buubble"),
            button("Reaction_Button", (170, -60), "mini_button1", 16, "reaction1"),
        ]),
        obj("LevelButtonParent", None, [], [
            button("Easy_Button", (-250, -60), "mini_button3", 16, "Easy"),
            button("Normal_Button", (0, -60), "mini_button3", 16, "Normal"),
            button("Hard_Button", (250, -60), "mini_button3", 16, "Hard"),
        ], active=False),
        button("Close_Button", (0, -200), "back_button", 17),
    ], active=False)


def quit_panel():
    return obj("Exit_Panel", None, [panel(40)], [
        obj("Exit_Upper", (0, 70), [popup(620, 420, 40), {"type": "UIBoxCollider"},
                                    {"type": "TweenPosition", "from": [0, 400, 0], "to": [0, 70, 0],
                                     "duration": 0.3}], [
            obj("Question_Sprite", (0, 110), [sprite("quit_game", 42)]),
        ]),
        obj("Exit_Down", (0, 170), [{"type": "TweenPosition", "from": [0, -400, 0], "to": [0, 170, 0],
                                     "duration": 0.3}], [
            button("Yes_Button", (-140, -150), "button_149_1", 42, "yes1"),
            button("No_Button", (140, -150), "button_149_1", 42, "no1"),
            button("MoreGame_Button", (0, -255), "Down_button1", 42, "button_more game", 320, 84),
        ]),
    ], active=False)


def scene():
    root = obj("UI Root", None, [{"type": "UIRoot", "activeHeight": 720}, {"type": "GameMenuUI"}], [
        main_panel(), settings(), club(), ranking(), daily(), quit_panel(),
    ])
    cam = obj("Main Camera", None, [{"type": "Camera", "clearColor": NAVY}])
    cam["tag"] = "MainCamera"
    cam["position"] = [0, 0, -10]
    return {"objects": [cam, root]}


def walk(o):
    for c in o.get("components", []):
        fix(c)
    for ch in o.get("children", []):
        walk(ch)


s = scene()
for o in s["objects"]:
    walk(o)
out = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Scenes", "MainMenuScene.json")
with open(out, "w") as f:
    json.dump(s, f, indent=2)
    f.write("\n")
print("wrote", os.path.normpath(out))

#pragma once

// Registers the bout's scene-file component types ("Judgment", "FightSceneController",
// "FightController", "PauseController", "GameStart", "TrainScoreShow", "GameFinishUI",
// "_GameFinishCondition", "BoutRecorder") and installs the fight's
// 3D score display for the fencers.
void registerBoutComponents();

/*
 * Describes, for each record type, which table column fills which member. A layout is a fixed list
 * of CSVField entries, each pairing a member's name and kind with a function that stores a parsed
 * CSVValue in it. A reader can so parse a cell by its kind and pass the result to assign without
 * knowing the record. The macros derive name, kind and member pointer from one mention of the
 * member, which keeps them in step.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "data/CSVFieldKind.h"
#include "data/CSV_AIBehavior.h"
#include "data/CSV_BubbleGame.h"
#include "data/CSV_City.h"
#include "data/CSV_Enemy.h"
#include "data/CSV_Equipment.h"
#include "data/CSV_Name.h"
#include "data/CSV_News.h"
#include "data/CSV_Ranking.h"
#include "data/CSV_ReactionGame.h"
#include "data/CSV_SkillGroup.h"

// A parsed cell value, one alternative per field kind.
using CSVValue = std::variant<int32_t, float, std::vector<float>, std::string>;

// One field of a record, in the order in which table columns bind to fields.
template <typename T> struct CSVField {
    const char* name;
    // Tells which CSVValue alternative assign expects.
    CSVFieldKind kind;
    // Stores a value of this field's kind into the record.
    void (*assign)(T& record, CSVValue&& value);

    CSVFieldKind Kind() const { return kind; }
};

// Works out the kind from the member's type at compile time, so a change of that type changes the
// kind with it.
template <typename V> constexpr CSVFieldKind CSVKindOf() {
    if constexpr (std::is_same_v<V, int32_t>)
        return CSVFieldKind::Int;
    else if constexpr (std::is_same_v<V, float>)
        return CSVFieldKind::Float;
    else if constexpr (std::is_same_v<V, std::vector<float>>)
        return CSVFieldKind::Array;
    else {
        // Reached by whatever type the tests above let through: a double member stops the build
        // here instead of being taken for a string.
        static_assert(std::is_same_v<V, std::string>,
                      "a record field is int32_t, float, vector<float> or string");
        return CSVFieldKind::String;
    }
}

// The field descriptor of a record member.
template <typename T, typename V, V T::*Member> constexpr CSVField<T> MakeCSVField(const char* name) {
    // The member is a template argument, so the lambda captures nothing and fits the plain
    // function pointer. std::get throws std::bad_variant_access when the value holds another type,
    // so the cell must have been parsed by this field's kind. Moving spares a copy of strings and
    // arrays.
    return {name, CSVKindOf<V>(),
            [](T& record, CSVValue&& value) { record.*Member = std::get<V>(std::move(value)); }};
}

// The field order of each record type: column 1 fills field 0, column 2
// field 1 and so on. Defined once per record below.
template <typename T> struct CSVRecordLayout;

#define FENCING_CSV_FIELD(Type, Field) MakeCSVField<Type, decltype(Type::Field), &Type::Field>(#Field)

// Variadic because the entries are separated by commas. The array is a function-local static, made
// at the first call and kept until the program ends, so the returned span stays valid. Using a
// record type without a layout fails to compile, as the primary template is only declared.
#define FENCING_CSV_LAYOUT(Type, ...)                                                                        \
    template <> struct CSVRecordLayout<Type> {                                                               \
        static std::span<const CSVField<Type>> Fields() {                                                    \
            static const CSVField<Type> fields[] = {__VA_ARGS__};                                            \
            return fields;                                                                                   \
        }                                                                                                    \
    };

// The order here is the binding, not the order in the struct: column 1 goes to EnemyID, 2 to
// RegularGoldWin, 3 to ChestReward. Swapping two entries of the same type would still compile but
// swap their data.
FENCING_CSV_LAYOUT(CSV_City, FENCING_CSV_FIELD(CSV_City, EnemyID),
                   FENCING_CSV_FIELD(CSV_City, RegularGoldWin), FENCING_CSV_FIELD(CSV_City, ChestReward))

FENCING_CSV_LAYOUT(CSV_Name, FENCING_CSV_FIELD(CSV_Name, Name))

FENCING_CSV_LAYOUT(CSV_Equipment, FENCING_CSV_FIELD(CSV_Equipment, SuitName),
                   FENCING_CSV_FIELD(CSV_Equipment, PriceValue), FENCING_CSV_FIELD(CSV_Equipment, MoveSpeed),
                   FENCING_CSV_FIELD(CSV_Equipment, AttackSpeed),
                   FENCING_CSV_FIELD(CSV_Equipment, UpgradeValue))

FENCING_CSV_LAYOUT(CSV_News, FENCING_CSV_FIELD(CSV_News, NewsType), FENCING_CSV_FIELD(CSV_News, Detail),
                   FENCING_CSV_FIELD(CSV_News, PrestigeNeed))

FENCING_CSV_LAYOUT(CSV_ReactionGame, FENCING_CSV_FIELD(CSV_ReactionGame, Parameter1))

FENCING_CSV_LAYOUT(CSV_AIBehavior, FENCING_CSV_FIELD(CSV_AIBehavior, AttackRange),
                   FENCING_CSV_FIELD(CSV_AIBehavior, IdleTimeRange),
                   FENCING_CSV_FIELD(CSV_AIBehavior, MoveRandomRange),
                   FENCING_CSV_FIELD(CSV_AIBehavior, FindEnemyTimeRange),
                   FENCING_CSV_FIELD(CSV_AIBehavior, AttackIntervalTime),
                   FENCING_CSV_FIELD(CSV_AIBehavior, WeightIdle),
                   FENCING_CSV_FIELD(CSV_AIBehavior, WeightMoveRandom),
                   FENCING_CSV_FIELD(CSV_AIBehavior, WeightSkillAction),
                   FENCING_CSV_FIELD(CSV_AIBehavior, Condition))

FENCING_CSV_LAYOUT(CSV_Enemy, FENCING_CSV_FIELD(CSV_Enemy, SkillGroup),
                   FENCING_CSV_FIELD(CSV_Enemy, AIBehavior), FENCING_CSV_FIELD(CSV_Enemy, AttackSpeed),
                   FENCING_CSV_FIELD(CSV_Enemy, MoveSpeed))

FENCING_CSV_LAYOUT(CSV_SkillGroup, FENCING_CSV_FIELD(CSV_SkillGroup, Skill_1),
                   FENCING_CSV_FIELD(CSV_SkillGroup, SkillWeight_1),
                   FENCING_CSV_FIELD(CSV_SkillGroup, Skill_2),
                   FENCING_CSV_FIELD(CSV_SkillGroup, SkillWeight_2),
                   FENCING_CSV_FIELD(CSV_SkillGroup, Skill_3),
                   FENCING_CSV_FIELD(CSV_SkillGroup, SkillWeight_3))

FENCING_CSV_LAYOUT(CSV_Ranking, FENCING_CSV_FIELD(CSV_Ranking, EnemyID))

FENCING_CSV_LAYOUT(CSV_BubbleGame, FENCING_CSV_FIELD(CSV_BubbleGame, Parameter1))

#undef FENCING_CSV_LAYOUT
#undef FENCING_CSV_FIELD

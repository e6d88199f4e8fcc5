#pragma once
// Properties by name, as scripts and tests address them ("Caption", "Left").
// A value keeps the type the model stores, so that it is written back with
// the number text of that type.

#include "forms/controls.h"

#include <QString>

#include <optional>
#include <variant>

namespace hn {

using PropValue = std::variant<int32_t, float, double, bool, QString, Picture>;

// nullopt when the control has no property of that name.
std::optional<PropValue> getProperty(const Control& c, const QString& name);

enum class SetResult { Ok, UnknownProperty, BadValue };
// Assigns as code does, raising the control's events by the model's rules.
SetResult setProperty(Control& c, const QString& name, const PropValue& value);

}  // namespace hn

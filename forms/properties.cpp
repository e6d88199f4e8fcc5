/*
 * Maps each control kind to a table of named accessors, built once on first use, and answers
 * getProperty and setProperty by looking the name up in the table for the control's kind. Each
 * accessor pairs a getter, which wraps the model's value in the variant alternative it is stored
 * as, with a setter, which converts the incoming variant and returns BadValue when it does not
 * fit. Timers and lines do not get the common set: a line gets Visible and its end points, and a
 * timer gets Interval and Enabled. Every kind has a read-only Index.
 */
#include "forms/properties.h"

#include <cmath>
#include <functional>
#include <map>

namespace hn {

namespace {

// One named property of one kind of control; every entry the tables build has a getter.
struct Accessor {
    std::function<PropValue(const Control&)> get;
    // Empty for a property that code cannot assign.
    std::function<SetResult(Control&, const PropValue&)> set;
};

// Widens any of the three numeric alternatives to double; a bool, string or picture gives nullopt,
// so a numeric property cannot be assigned true.
std::optional<double> asNumber(const PropValue& v)
{
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

std::optional<int32_t> asInt(const PropValue& v)
{
    auto n = asNumber(v);
    // A number counts as an int only when it is whole and inside the int32 range: 3.0 gives 3,
    // while 2.5 and 3e9 give nullopt. The range test runs before the cast, because a cast from an
    // out-of-range double is undefined.
    if (!n || std::floor(*n) != *n || *n < -2147483648.0 || *n > 2147483647.0) return std::nullopt;
    return static_cast<int32_t>(*n);
}

std::optional<bool> asBool(const PropValue& v)
{
    if (auto* b = std::get_if<bool>(&v)) return *b;
    // A whole number counts as a bool: any nonzero value, such as -1 or 1, is true. A fraction
    // such as 0.5, or a string, is rejected.
    if (auto i = asInt(v)) return *i != 0;
    return std::nullopt;
}

// An unchecked downcast. It is correct only because tableFor picks the table by c.kind(), so each
// accessor is handed only controls of the type it was built for.
template <class T>
const T& as(const Control& c)
{
    return static_cast<const T&>(c);
}
template <class T>
T& as(Control& c)
{
    return static_cast<T&>(c);
}

template <class T>
Accessor floatProp(float (T::*get)() const, void (T::*set)(float))
{
    // Any numeric alternative is narrowed to float, so an int or a double is accepted; the getter
    // always answers with the float alternative.
    return {[get](const Control& c) { return PropValue{(as<T>(c).*get)()}; },
            [set](Control& c, const PropValue& v) {
                auto n = asNumber(v);
                if (!n) return SetResult::BadValue;
                (as<T>(c).*set)(static_cast<float>(*n));
                return SetResult::Ok;
            }};
}

template <class T, class S>
Accessor intProp(int (T::*get)() const, S set)
{
    return {[get](const Control& c) { return PropValue{static_cast<int32_t>((as<T>(c).*get)())}; },
            [set](Control& c, const PropValue& v) {
                auto n = asInt(v);
                if (!n) return SetResult::BadValue;
                // A setter that returns bool can refuse a whole number, and false is reported as
                // BadValue. A void setter always gives Ok once the value is whole.
                if constexpr (std::is_same_v<S, bool (T::*)(int)>) {
                    if (!(as<T>(c).*set)(*n)) return SetResult::BadValue;
                } else {
                    (as<T>(c).*set)(*n);
                }
                return SetResult::Ok;
            }};
}

template <class T>
Accessor colourProp(int32_t (T::*get)() const, void (T::*set)(int32_t))
{
    return {[get](const Control& c) { return PropValue{(as<T>(c).*get)()}; },
            [set](Control& c, const PropValue& v) {
                auto n = asNumber(v);
                // Accepts the signed range and also the unsigned one up to 0xFFFFFFFF. For
                // example, 2147483663 and -2147483633 both pass through int64 and uint32 and store
                // the bits 0x8000000F.
                if (!n || std::floor(*n) != *n || *n < -2147483648.0 || *n > 4294967295.0) return SetResult::BadValue;
                // Written as the unsigned 0x80000000 + n, a system colour is the same 32 bits.
                (as<T>(c).*set)(static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(*n))));
                return SetResult::Ok;
            }};
}

template <class T>
Accessor boolProp(bool (T::*get)() const, void (T::*set)(bool))
{
    return {[get](const Control& c) { return PropValue{(as<T>(c).*get)()}; },
            [set](Control& c, const PropValue& v) {
                auto b = asBool(v);
                if (!b) return SetResult::BadValue;
                (as<T>(c).*set)(*b);
                return SetResult::Ok;
            }};
}

template <class T>
Accessor textProp(const QString& (T::*get)() const, void (T::*set)(const QString&))
{
    // Only the QString alternative is accepted; a number is not turned into text.
    return {[get](const Control& c) { return PropValue{(as<T>(c).*get)()}; },
            [set](Control& c, const PropValue& v) {
                auto* s = std::get_if<QString>(&v);
                if (!s) return SetResult::BadValue;
                (as<T>(c).*set)(*s);
                return SetResult::Ok;
            }};
}

using Table = std::map<QString, Accessor>;

void addCommon(Table& t)
{
    t["Left"] = floatProp(&Control::left, &Control::setLeft);
    t["Top"] = floatProp(&Control::top, &Control::setTop);
    t["Width"] = floatProp(&Control::width, &Control::setWidth);
    t["Height"] = floatProp(&Control::height, &Control::setHeight);
    t["Visible"] = boolProp(&Control::visible, &Control::setVisible);
    t["Enabled"] = boolProp(&Control::enabled, &Control::setEnabled);
    t["ForeColor"] = colourProp(&Control::foreColor, &Control::setForeColor);
    t["BackColor"] = colourProp(&Control::backColor, &Control::setBackColor);
    t["ToolTipText"] = textProp(&Control::toolTipText, &Control::setToolTipText);
    t["FontSize"] = floatProp(&Control::fontSize, &Control::setFontSize);
    // The font is set as a whole through setFont. The other two parts are read back first, so
    // changing boldness keeps the name and the size.
    t["FontBold"] = {[](const Control& c) { return PropValue{c.fontBold()}; },
                     [](Control& c, const PropValue& v) {
                         auto b = asBool(v);
                         if (!b) return SetResult::BadValue;
                         c.setFont(c.fontName(), c.fontSize(), *b);
                         return SetResult::Ok;
                     }};
    t["FontName"] = {[](const Control& c) { return PropValue{c.fontName()}; },
                     [](Control& c, const PropValue& v) {
                         auto* s = std::get_if<QString>(&v);
                         if (!s) return SetResult::BadValue;
                         c.setFont(*s, c.fontSize(), c.fontBold());
                         return SetResult::Ok;
                     }};
    t["TabIndex"] = intProp(&Control::tabIndex, &Control::setTabIndex);
}

Table makeTable(Kind kind)
{
    Table t;
    // Lines and timers skip the common set; each adds back only Visible or Enabled, below.
    if (kind != Kind::Timer && kind != Kind::Line) addCommon(t);
    // With no setter, setProperty reports UnknownProperty for Index, the same as for a name that
    // is absent.
    t["Index"] = {[](const Control& c) { return PropValue{static_cast<int32_t>(c.index())}; }, {}};
    switch (kind) {
    case Kind::Form:
        t["Caption"] = textProp(&Form::caption, &Form::setCaption);
        break;
    case Kind::Frame:
        t["BorderStyle"] = intProp(&Frame::borderStyle, &Frame::setBorderStyle);
        break;
    case Kind::Label:
        t["Caption"] = textProp(&Label::caption, &Label::setCaption);
        t["BackStyle"] = intProp(&Label::backStyle, &Label::setBackStyle);
        t["Alignment"] = intProp(&Label::alignment, &Label::setAlignment);
        t["AutoSize"] = boolProp(&Label::autoSize, &Label::setAutoSize);
        break;
    case Kind::TextBox:
        t["Text"] = textProp(&TextBox::text, &TextBox::setText);
        t["MaxLength"] = intProp(&TextBox::maxLength, &TextBox::setMaxLength);
        t["SelStart"] = intProp(&TextBox::selStart, &TextBox::setSelStart);
        t["SelLength"] = intProp(&TextBox::selLength, &TextBox::setSelLength);
        t["MultiLine"] = boolProp(&TextBox::multiLine, &TextBox::setMultiLine);
        t["Alignment"] = intProp(&TextBox::alignment, &TextBox::setAlignment);
        break;
    case Kind::CommandButton:
        t["Caption"] = textProp(&CommandButton::caption, &CommandButton::setCaption);
        t["Style"] = intProp(&CommandButton::style, &CommandButton::setStyle);
        break;
    case Kind::CheckBox:
        t["Caption"] = textProp(&CheckBox::caption, &CheckBox::setCaption);
        t["Value"] = intProp(&CheckBox::value, &CheckBox::setValue);
        break;
    case Kind::OptionButton:
        t["Caption"] = textProp(&OptionButton::caption, &OptionButton::setCaption);
        t["Value"] = boolProp(&OptionButton::value, &OptionButton::setValue);
        break;
    case Kind::HScrollBar: {
        t["Value"] = intProp(&HScrollBar::value, &HScrollBar::setValue);
        // The four range values are assigned together. The current ones are read, the one at
        // position which is replaced, and all four go to setRange. Assigning Max = 50 thus calls
        // setRange(min, 50, smallChange, largeChange), leaving setRange to reconcile Value.
        auto range = [](int (HScrollBar::*get)() const, int which) {
            return Accessor{[get](const Control& c) { return PropValue{static_cast<int32_t>((as<HScrollBar>(c).*get)())}; },
                            [which](Control& c, const PropValue& v) {
                                auto n = asInt(v);
                                if (!n) return SetResult::BadValue;
                                auto& s = as<HScrollBar>(c);
                                int r[4] = {s.min(), s.max(), s.smallChange(), s.largeChange()};
                                r[which] = *n;
                                s.setRange(r[0], r[1], r[2], r[3]);
                                return SetResult::Ok;
                            }};
        };
        t["Min"] = range(&HScrollBar::min, 0);
        t["Max"] = range(&HScrollBar::max, 1);
        t["SmallChange"] = range(&HScrollBar::smallChange, 2);
        t["LargeChange"] = range(&HScrollBar::largeChange, 3);
        break;
    }
    case Kind::Image:
        t["Stretch"] = boolProp(&Image::stretch, &Image::setStretch);
        t["BorderStyle"] = intProp(&Image::borderStyle, &Image::setBorderStyle);
        t["Picture"] = {[](const Control& c) { return PropValue{as<Image>(c).picture()}; },
                        [](Control& c, const PropValue& v) {
                            auto* p = std::get_if<Picture>(&v);
                            if (!p) return SetResult::BadValue;
                            as<Image>(c).setPicture(*p);
                            return SetResult::Ok;
                        }};
        break;
    case Kind::Line:
        t["Visible"] = boolProp(&Control::visible, &Control::setVisible);
        t["X1"] = floatProp(&Line::x1, &Line::setX1);
        t["Y1"] = floatProp(&Line::y1, &Line::setY1);
        t["X2"] = floatProp(&Line::x2, &Line::setX2);
        t["Y2"] = floatProp(&Line::y2, &Line::setY2);
        break;
    case Kind::Timer:
        t["Interval"] = intProp(&TimerControl::interval, &TimerControl::setInterval);
        t["Enabled"] = boolProp(&Control::enabled, &Control::setEnabled);
        break;
    }
    return t;
}

const Table& tableFor(Kind kind)
{
    // Built once, on the first call; C++ initialises a function-local static only once, even when
    // first calls race. A kind absent from this list would make tables.at throw std::out_of_range.
    static const std::map<Kind, Table> tables = [] {
        std::map<Kind, Table> m;
        for (Kind k : {Kind::Form, Kind::Frame, Kind::Label, Kind::TextBox, Kind::CommandButton, Kind::CheckBox,
                       Kind::OptionButton, Kind::HScrollBar, Kind::Image, Kind::Line, Kind::Timer})
            m[k] = makeTable(k);
        return m;
    }();
    return tables.at(kind);
}

}  // namespace

std::optional<PropValue> getProperty(const Control& c, const QString& name)
{
    const Table& t = tableFor(c.kind());
    auto it = t.find(name);
    // Nullopt comes only from an unknown name; a found entry always yields a value.
    if (it == t.end()) return std::nullopt;
    return it->second.get(c);
}

SetResult setProperty(Control& c, const QString& name, const PropValue& value)
{
    const Table& t = tableFor(c.kind());
    auto it = t.find(name);
    // A read-only name and an unknown name give the same result. A value of the wrong alternative
    // reaches the setter, which answers BadValue.
    if (it == t.end() || !it->second.set) return SetResult::UnknownProperty;
    return it->second.set(c, value);
}

}  // namespace hn

#pragma once
// The control model: plain objects that stand for every control of the game's
// windows. The game logic reads and writes these, never a real widget; the Qt
// layer in platform/ mirrors them on screen.
//
// The rule every handler relies on: assigning a changed value raises the
// control's event at once, inside the assignment; assigning the current value
// raises nothing.

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hn {

class Desktop;
class Form;

enum class Kind {
    Form,
    Frame,
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    HScrollBar,
    Image,
    Line,
    Timer,
};

// Every property an adapter may have to copy to its widget.
enum class Prop {
    Left,
    Top,
    Width,
    Height,
    Visible,
    Enabled,
    Caption,
    Text,
    ToolTipText,
    ForeColor,
    BackColor,
    Font,
    BackStyle,
    Alignment,
    AutoSize,
    BorderStyle,
    MaxLength,
    Selection,
    MultiLine,
    ScrollBars,
    Style,
    Value,
    Range,
    Picture,
    Stretch,
    LineEnds,
    Interval,
};

// Colours are red + 256 * green + 65536 * blue; 0x80000000 + n names system colour n.
constexpr int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int32_t systemColour(int n) { return static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(n)); }
constexpr int32_t kWindowBackground = systemColour(5);
constexpr int32_t kWindowText = systemColour(8);
constexpr int32_t kButtonFace = systemColour(15);
constexpr int32_t kButtonText = systemColour(18);

// A picture is shared, never copied: assigning one image's picture to another
// shows the same decoded image. The tag says where it came from ("builtin 7",
// or a file name) so scripts and tests can tell pictures apart.
class PictureData {
public:
    PictureData(QImage image, QString tag);
    // A picture read from `source` (a file or an embedded resource) only when
    // it is first needed, so that pictures nobody draws cost neither time nor
    // memory; once decoded it stays.
    static std::shared_ptr<const PictureData> deferred(QString source, QString tag);
    // A picture held as the bytes of a PNG or JPEG file and decoded, at
    // `size`, when it is drawn. Only the most recently drawn such pictures
    // stay decoded, so a hundred large ones take no more than their files.
    static std::shared_ptr<const PictureData> compressed(QByteArray bytes, QSize size, QString tag);

    // The decoded picture; decodes it here if nothing has yet. Callers keep
    // the returned image while they use it: the picture may let go of its own
    // decoded copy.
    QImage image() const;
    // Starts decoding in the background, so that a later image() finds the
    // picture ready. Does nothing for a picture that is decoded already.
    void prepare() const;
    // The size the decoded picture will have, known without decoding it.
    QSize size() const;
    // The bytes the picture holds while it is not decoded.
    qsizetype heldBytes() const;
    // The bytes its decoded copy takes while it has one besides the held
    // bytes; 0 for a picture held decoded.
    qsizetype decodedBytes() const;
    const QString tag;

    struct Held;

private:
    PictureData(std::shared_ptr<Held> held, QString tag);
    std::shared_ptr<Held> held_;
};
using Picture = std::shared_ptr<const PictureData>;

class Control {
public:
    Control(Kind kind, QString name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }
    // "lblSu(4)" for an element of a control array, else the plain name.
    QString fullName() const;

    Control* container() const { return container_; }
    Form* form() const { return form_; }
    const std::vector<Control*>& children() const { return children_; }

    // Geometry in twips, relative to the container.
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float v);
    void setTop(float v);
    virtual void setWidth(float v);
    virtual void setHeight(float v);
    void move(float left, float top, float width, float height);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    // True when the control and every container up to the window are visible
    // and enabled, and the window is loaded: only then does player input reach it.
    bool reachable() const;

    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t v);
    int32_t backColor() const { return backColor_; }
    void setBackColor(int32_t v);

    const QString& toolTipText() const { return toolTip_; }
    void setToolTipText(const QString& v);

    // Font: an empty name is the window's default font.
    const QString& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    bool fontBold() const { return fontBold_; }
    void setFont(const QString& name, float size, bool bold = false);
    void setFontSize(float v);

    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int v) { tabIndex_ = v; }
    virtual bool takesFocus() const { return false; }
    // Moves the focus here; fails quietly where the control cannot take it.
    bool setFocus();
    bool hasFocus() const;

    // The adapter of the real window listens here; the model has one listener at most.
    std::function<void(Prop)> observer;

protected:
    void changed(Prop p)
    {
        if (observer) observer(p);
    }
    template <class T>
    bool assign(T& field, const T& v, Prop p)
    {
        if (field == v) return false;
        field = v;
        changed(p);
        return true;
    }

private:
    friend class Form;
    void dropFocusFromInside();
    Kind kind_;
    QString name_;
    int index_;
    Control* container_ = nullptr;
    Form* form_ = nullptr;
    std::vector<Control*> children_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int32_t foreColor_ = kWindowText;
    int32_t backColor_ = kButtonFace;
    QString toolTip_;
    QString fontName_;
    float fontSize_ = 9;
    bool fontBold_ = false;
    int tabIndex_ = -1;
};

class Frame : public Control {
public:
    explicit Frame(QString name, int index = -1) : Control(Kind::Frame, std::move(name), index) {}
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { assign(borderStyle_, v, Prop::BorderStyle); }

private:
    int borderStyle_ = 1;
};

enum Alignment { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

class Label : public Control {
public:
    explicit Label(QString name, int index = -1) : Control(Kind::Label, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& v);
    int backStyle() const { return backStyle_; }
    void setBackStyle(int v) { assign(backStyle_, v, Prop::BackStyle); }
    int alignment() const { return alignment_; }
    void setAlignment(int v) { assign(alignment_, v, Prop::Alignment); }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);

private:
    void fitToCaption();
    QString caption_;
    int backStyle_ = 0;
    int alignment_ = kAlignLeft;
    bool autoSize_ = false;
};

class TextBox : public Control {
public:
    explicit TextBox(QString name, int index = -1) : Control(Kind::TextBox, std::move(name), index)
    {
        setBackColor(kWindowBackground);
    }
    const QString& text() const { return text_; }
    // Raises Change inside the assignment when the text changes.
    void setText(const QString& v);
    int maxLength() const { return maxLength_; }
    void setMaxLength(int v) { assign(maxLength_, v, Prop::MaxLength); }
    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void setSelStart(int v);
    void setSelLength(int v);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool v) { assign(multiLine_, v, Prop::MultiLine); }
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int v) { assign(scrollBars_, v, Prop::ScrollBars); }
    int alignment() const { return alignment_; }
    void setAlignment(int v) { assign(alignment_, v, Prop::Alignment); }
    bool takesFocus() const override { return true; }

    std::function<void()> Change;

private:
    QString text_;
    int maxLength_ = 0;
    int selStart_ = 0, selLength_ = 0;
    bool multiLine_ = false;
    int scrollBars_ = 0;
    int alignment_ = kAlignLeft;
};

class CommandButton : public Control {
public:
    explicit CommandButton(QString name, int index = -1) : Control(Kind::CommandButton, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& v) { assign(caption_, v, Prop::Caption); }
    int style() const { return style_; }
    void setStyle(int v) { assign(style_, v, Prop::Style); }
    bool takesFocus() const override { return true; }

    std::function<void()> Click;
    std::function<void(int button)> MouseDown;
    std::function<void(int button)> MouseUp;

private:
    QString caption_;
    int style_ = 0;
};

class CheckBox : public Control {
public:
    explicit CheckBox(QString name, int index = -1) : Control(Kind::CheckBox, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& v) { assign(caption_, v, Prop::Caption); }
    int value() const { return value_; }
    // Raises Click inside the assignment when the value changes.
    void setValue(int v);
    bool takesFocus() const override { return true; }

    std::function<void()> Click;

private:
    QString caption_;
    int value_ = 0;
};

class OptionButton : public Control {
public:
    explicit OptionButton(QString name, int index = -1) : Control(Kind::OptionButton, std::move(name), index) {}
    const QString& caption() const { return caption_; }
    void setCaption(const QString& v) { assign(caption_, v, Prop::Caption); }
    bool value() const { return value_; }
    // Selecting clears the other options of the same container, then raises Click.
    // Clearing in code raises nothing.
    void setValue(bool v);
    bool takesFocus() const override { return true; }

    std::function<void()> Click;

private:
    QString caption_;
    bool value_ = false;
};

class HScrollBar : public Control {
public:
    explicit HScrollBar(QString name, int index = -1) : Control(Kind::HScrollBar, std::move(name), index) {}
    int min() const { return min_; }
    int max() const { return max_; }
    int smallChange() const { return smallChange_; }
    int largeChange() const { return largeChange_; }
    int value() const { return value_; }
    void setRange(int min, int max, int smallChange, int largeChange);
    // Raises Change inside the assignment when the value changes. Values
    // outside Min..Max are refused (returns false), as the toolkit refuses them.
    bool setValue(int v);
    // The player's drag of the thumb: Scroll while it moves, Change when it settles.
    void drag(int v);
    // The same drag as a real window delivers it, move by move: Value follows
    // the thumb and raises Scroll; letting go raises Change once if it moved.
    void dragMove(int v);
    void dragEnd();
    // An arrow or track click: moves by delta within Min..Max and raises Change.
    void step(int delta);
    bool takesFocus() const override { return true; }

    std::function<void()> Change;
    std::function<void()> Scroll;

private:
    int clamp(int v) const;
    int min_ = 0, max_ = 32767, smallChange_ = 1, largeChange_ = 1, value_ = 0;
    bool dragging_ = false;
    int dragStart_ = 0;
};

class Image : public Control {
public:
    explicit Image(QString name, int index = -1) : Control(Kind::Image, std::move(name), index) {}
    const Picture& picture() const { return picture_; }
    void setPicture(Picture v);
    bool stretch() const { return stretch_; }
    void setStretch(bool v) { assign(stretch_, v, Prop::Stretch); }
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { assign(borderStyle_, v, Prop::BorderStyle); }

private:
    Picture picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

class Line : public Control {
public:
    explicit Line(QString name, int index = -1) : Control(Kind::Line, std::move(name), index) {}
    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    void setX1(float v) { assign(x1_, v, Prop::LineEnds); }
    void setY1(float v) { assign(y1_, v, Prop::LineEnds); }
    void setX2(float v) { assign(x2_, v, Prop::LineEnds); }
    void setY2(float v) { assign(y2_, v, Prop::LineEnds); }
    void setEnds(float x1, float y1, float x2, float y2);

private:
    float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

class TimerControl : public Control {
public:
    explicit TimerControl(QString name, int index = -1) : Control(Kind::Timer, std::move(name), index) {}
    ~TimerControl() override;
    int interval() const { return interval_; }
    // 0 stops the timer; any non-zero assignment restarts its count from now,
    // even when the value is the same.
    void setInterval(int v);

    std::function<void()> Timer;

private:
    int interval_ = 0;
};

// A fixed array of controls that share one name, element i having Index i.
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    ControlArray(const QString& name, int count)
    {
        items_.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) items_.push_back(std::make_unique<T>(name, i));
    }
    T& operator[](int i) { return *items_.at(static_cast<size_t>(i)); }
    const T& operator[](int i) const { return *items_.at(static_cast<size_t>(i)); }
    int size() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// A top-level window. It knows every control it holds, by full name, so that
// scripts and the Qt layer can find them.
class Form : public Control {
public:
    Form(QString name, Desktop& desktop);
    ~Form() override;

    Desktop& desktop() const { return desktop_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& v) { assign(caption_, v, Prop::Caption); }
    // The outer size; a changed size raises Resize once the window is shown.
    void setWidth(float v) override;
    void setHeight(float v) override;
    void resize(float width, float height);
    bool shown() const { return shown_; }
    // Shows the window: the first showing raises Resize.
    void show();

    // Adds a control to a container of this window; returns the control.
    template <class T>
    T& add(T& control, Control* container = nullptr)
    {
        adopt(control, container);
        return control;
    }
    template <class T>
    void addArray(ControlArray<T>& array, Control* container = nullptr)
    {
        for (int i = 0; i < array.size(); ++i) adopt(array[i], container);
    }
    Control* find(const QString& fullName) const;
    const std::vector<Control*>& controls() const { return all_; }
    // Controls that take the focus, in tab order.
    std::vector<Control*> tabOrder() const;

    std::function<void()> Load;
    std::function<void()> Resize;
    std::function<void()> Click;

    // The control that last had the focus in this window.
    Control* lastFocus = nullptr;

private:
    void adopt(Control& c, Control* container);
    Desktop& desktop_;
    QString caption_;
    bool shown_ = false;
    std::vector<Control*> all_;
};

}  // namespace hn

#pragma once
// Text boxes hold exactly the model's text. Qt never edits it on its own: a
// typed key, an input method's commit, a paste or a deletion becomes a model
// operation (the player's key path when the caret is at the end, the same
// rules at any other caret), and the widget then shows the model's text. So
// MaxLength holds and every key raises its own Change. A multi-line box keeps
// CR LF line breaks and shows each as one line break.

#include "platform/controls/adapter.h"
#include "platform/controls/text_editing.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>

namespace hn::ui {

// The part of a text box that does not depend on the kind of Qt widget.
class TextBoxBinding : public Adapter {
public:
    explicit TextBoxBinding(TextBox& model) : Adapter(model) {}

protected:
    TextBox& box() const { return static_cast<TextBox&>(control()); }
    // The widget's selection, in the model's characters.
    virtual Span shownSelection() const = 0;
    // True when the widget shows the model's text as it should.
    virtual bool showsModelText() const = 0;
    virtual void showText(const QString& modelText) = 0;
    virtual void showSelection(Span s) = 0;
    virtual QWidget& self() = 0;

    void apply(Prop p) override;
    // The box has just become visible: what waited for it is shown now.
    void shown();
    // True when the key was dealt with here; false leaves it to Qt (caret
    // movement, selection, focus keys).
    bool handleKey(QKeyEvent* e);
    // Applies the commit and returns the part of the event Qt may still see:
    // the composition in progress, which it draws without changing the text.
    QInputMethodEvent compositionOnly(const QInputMethodEvent& e);
    // The player moved the caret or the selection.
    void selectionMoved();
    // Qt changed the text behind the model's back (a route not covered
    // here); the model's text is put back.
    void textMoved();
    // Keeps the model's selection across a change of focus, which Qt would
    // otherwise select all or clear.
    bool holdingSelection = false;
    void showModelSelection();

private:
    void type(const QString& text);
    void replace(Span span, const QString& piece);
    void copySelection() const;
    bool pushing_ = false;
    // Font, text and selection set while the box could not be seen. Laying
    // out a text costs a font's loading the first time; most boxes are
    // hidden when the window is built, and some stay hidden all session.
    bool fontWaiting_ = false;
    bool textWaiting_ = false;
};

// What both kinds of box do the same way around their Qt editor: keys and
// input-method commits go through the binding, a change of focus keeps the
// model's selection, and the middle button (which pastes the X11 selection
// behind the model's back) does nothing.
template <class Editor> class TextBoxWidget : public Editor, public TextBoxBinding {
public:
    TextBoxWidget(TextBox& model, QWidget* parent) : Editor(parent), TextBoxBinding(model)
    {
        this->setFocusPolicy(Qt::StrongFocus);
        this->setAcceptDrops(false);
        this->setContextMenuPolicy(Qt::NoContextMenu);
    }
    QWidget* widget() override { return this; }

protected:
    QWidget& self() override { return *this; }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (!handleKey(e)) Editor::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        QInputMethodEvent rest = compositionOnly(*e);
        Editor::inputMethodEvent(&rest);
    }
    void showEvent(QShowEvent* e) override
    {
        shown();
        Editor::showEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        holdingSelection = true;
        Editor::focusInEvent(e);
        holdingSelection = false;
        reportFocus(*this);
        if (attached()) showModelSelection();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        holdingSelection = true;
        Editor::focusOutEvent(e);
        holdingSelection = false;
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::MiddleButton) Editor::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::MiddleButton) Editor::mouseReleaseEvent(e);
    }
};

class LineBoxWidget : public TextBoxWidget<QLineEdit> {
public:
    LineBoxWidget(TextBox& model, QWidget* parent);

protected:
    bool showsModelText() const override;
    Span shownSelection() const override;
    void showText(const QString& modelText) override;
    void showSelection(Span s) override;
    void apply(Prop p) override;
};

class MultiBoxWidget : public TextBoxWidget<QPlainTextEdit> {
public:
    MultiBoxWidget(TextBox& model, QWidget* parent);

protected:
    bool showsModelText() const override;
    Span shownSelection() const override;
    void showText(const QString& modelText) override;
    void showSelection(Span s) override;
    void apply(Prop p) override;

private:
    QString shownRaw() const;
};

} // namespace hn::ui

#include "preferences/remembered_settings.h"

#include "forms/player.h"
#include "game/game.h"
#include "sources/source_paths.h"

#include <QFileInfo>

namespace hn::preferences {

namespace {

int selectedIndex(const ControlArray<OptionButton>& options, int fallback)
{
    for (int i = 0; i < options.size(); ++i)
        if (options[i].value()) return i;
    return fallback;
}

// The colour dialog as it answers while a colour is put back: with that colour.
class FixedColour : public ColourDialog {
public:
    explicit FixedColour(int32_t colour) : colour_(colour) {}
    std::optional<int32_t> choose(int32_t) override { return colour_; }

private:
    int32_t colour_;
};

// Picks a colour in the shared dialog, as the player did, by a click on `button`.
void chooseColour(Game& g, CommandButton& button, int32_t colour)
{
    FixedColour dialog(colour);
    ColourDialog* own = g.services.colours;
    g.services.colours = &dialog;
    player::click(button);
    g.services.colours = own;
}

bool wordListIsThere(Game& g, const QString& path)
{
    return !path.isEmpty() && g.services.textFiles && g.services.textFiles->open(path);
}

bool pictureFolderIsThere(Game& g, const QString& folder)
{
    return !folder.isEmpty() && g.services.folders && g.services.folders->plainFiles(folder);
}

// Loads an own word list or picture folder through its mode and check box,
// after putting its path into the path box as the player would type it.
void loadSource(Game& g, Mode mode, CheckBox& box, const QString& path)
{
    const PlayerControls controls = g.controls();
    player::click(controls.modeButton(mode));
    controls.sourcePath().setText(path);
    if (box.value() == 0) player::click(box);
}

} // namespace

RememberedSettings capture(Game& g, int zoom)
{
    const PlayerControls controls = g.controls();
    const TestState& s = g.state.test;
    RememberedSettings r;
    r.mode = selectedIndex(controls.modeButtons(), r.mode);
    r.size = selectedIndex(controls.sizeButtons(), r.size);
    r.count = controls.countBar().value();
    r.time = controls.timeBar().value();
    // Until the player first chooses a colour, the controls it repaints keep
    // their design colours, which are never the stored colour.
    if (controls.countCaption().foreColor() == s.Mojicolr) r.textColour = s.Mojicolr;
    if (controls.window().backColor() == s.Haicolr) r.backgroundColour = s.Haicolr;
    r.linesOff = g.state.memory.senkesi;
    const ControlArray<TextBox>& names = controls.nameBoxes();
    for (int i = 0; i < names.size(); ++i)
        r.names.append(names[i].text());
    r.zoom = zoom;
    // Only a source in use counts: its box is ticked and its load succeeded.
    // The two boxes are never ticked together, as each mode clears the other's.
    const QString path = controls.sourcePath().text();
    if (s.Swithlst && controls.ownWordsBox().value() == 1)
        r.wordList = QFileInfo(wordListPath(path)).absoluteFilePath();
    if (s.Swithlst && controls.ownPicturesBox().value() == 1)
        if (const std::optional<QString> folder = pictureFolderPath(path))
            r.pictureFolder = QFileInfo(folder->isEmpty() ? QStringLiteral("/") : *folder).absoluteFilePath();
    return r;
}

void restore(Game& g, const RememberedSettings& r)
{
    const PlayerControls controls = g.controls();
    // The sources first: each needs its own mode, and the mode comes after.
    if (wordListIsThere(g, r.wordList)) loadSource(g, Mode::Words, controls.ownWordsBox(), r.wordList);
    if (pictureFolderIsThere(g, r.pictureFolder))
        loadSource(g, Mode::Pictures, controls.ownPicturesBox(),
                   r.pictureFolder + (r.pictureFolder.endsWith(u'/') ? "" : "/"));
    player::click(controls.sizeButtons()[r.size]);
    player::click(controls.modeButtons()[r.mode]);
    controls.countBar().setValue(r.count);
    controls.timeBar().setValue(r.time);
    // The text colour repaints the word cells by the mode, so it follows the mode.
    if (r.textColour) chooseColour(g, controls.textColourButton(), *r.textColour);
    if (r.backgroundColour) chooseColour(g, controls.backgroundColourButton(), *r.backgroundColour);
    if (r.linesOff != g.state.memory.senkesi) player::click(controls.linesButton());
    ControlArray<TextBox>& names = controls.nameBoxes();
    for (int i = 0; i < names.size() && i < r.names.size(); ++i)
        names[i].setText(r.names[i]);
}

} // namespace hn::preferences

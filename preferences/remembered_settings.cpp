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
    MainWindow& f = g.windows.main;
    player::click(f.modeButton(mode));
    f.txtPath.setText(path);
    if (box.value() == 0) player::click(box);
}

} // namespace

RememberedSettings capture(const Game& g, int zoom)
{
    const MainWindow& f = g.windows.main;
    const TestState& s = g.state.test;
    RememberedSettings r;
    r.mode = selectedIndex(f.opt2, r.mode);
    r.size = selectedIndex(f.opt1, r.size);
    r.count = f.hsclKosu.value();
    r.time = f.hsclTime.value();
    // Until the player first chooses a colour, the controls it repaints keep
    // their design colours, which are never the stored colour.
    if (f.lblfrKosu.foreColor() == s.Mojicolr) r.textColour = s.Mojicolr;
    if (f.backColor() == s.Haicolr) r.backgroundColour = s.Haicolr;
    r.linesOff = g.state.memory.senkesi;
    for (int i = 0; i < f.txtMei.size(); ++i)
        r.names.append(f.txtMei[i].text());
    r.zoom = zoom;
    // Only a source in use counts: its box is ticked and its load succeeded.
    // The two boxes are never ticked together, as each mode clears the other's.
    if (s.Swithlst && f.chk1.value() == 1) r.wordList = QFileInfo(wordListPath(f.txtPath.text())).absoluteFilePath();
    if (s.Swithlst && f.chk2.value() == 1)
        if (const std::optional<QString> folder = pictureFolderPath(f.txtPath.text()))
            r.pictureFolder = QFileInfo(folder->isEmpty() ? QStringLiteral("/") : *folder).absoluteFilePath();
    return r;
}

void restore(Game& g, const RememberedSettings& r)
{
    MainWindow& f = g.windows.main;
    // The sources first: each needs its own mode, and the mode comes after.
    if (wordListIsThere(g, r.wordList)) loadSource(g, Mode::Words, f.chk1, r.wordList);
    if (pictureFolderIsThere(g, r.pictureFolder))
        loadSource(g, Mode::Pictures, f.chk2, r.pictureFolder + (r.pictureFolder.endsWith(u'/') ? "" : "/"));
    player::click(f.opt1[r.size]);
    player::click(f.opt2[r.mode]);
    f.hsclKosu.setValue(r.count);
    f.hsclTime.setValue(r.time);
    // The text colour repaints the word cells by the mode, so it follows the mode.
    if (r.textColour) chooseColour(g, f.cmdMojicolr, *r.textColour);
    if (r.backgroundColour) chooseColour(g, f.cmdHaicolr, *r.backgroundColour);
    if (r.linesOff != g.state.memory.senkesi) player::click(f.cmdLin);
    for (int i = 0; i < f.txtMei.size() && i < r.names.size(); ++i)
        f.txtMei[i].setText(r.names[i]);
}

} // namespace hn::preferences

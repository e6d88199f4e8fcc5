// The folders include one way: each may use only the folders below it, the
// handler folders never use each other, and only the Qt layer and the program
// see QtWidgets. The build's include roots already refuse most wrong-way
// includes; this reads every source file, so that a rule broken anywhere
// (a test helper, a benchmark, a new folder) is named with its file and line.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

// The layers, lowest first. Folders of one layer may not use each other.
const std::map<QString, int>& layers()
{
    static const std::map<QString, int> rank = {
        {"forms", 0},    {"media", 1}, {"game", 2},         {"board", 3},    {"engine", 3}, {"sources", 3},
        {"results", 3},  {"model", 4}, {"training_log", 5}, {"adaptive", 5}, {"drills", 5}, {"preferences", 5},
        {"platform", 6}, {"app", 7},   {"tools", 7},        {"tests", 8},    {"bench", 8},  {"fuzz", 8},
    };
    return rank;
}

// Folders that are not program sources.
const QSet<QString> kNotCode = {"assets", "build", "docs", ".git", ".ci", ".github"};

struct Include {
    QString file; // relative to the source root
    int line;
    QString target; // as written between the quotes or angle brackets
    bool quoted;
};

std::vector<Include> includesUnder(const QDir& root, QStringList* folders)
{
    std::vector<Include> found;
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kNotCode.contains(folder) || folder.startsWith(u"build")) continue;
        QDirIterator it(root.filePath(folder), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        bool any = false;
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(u"/corpus/") || path.contains(u"/fixtures/")) continue;
            any = true;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            QTextStream in(&file);
            int number = 0;
            while (!in.atEnd()) {
                const QString text = in.readLine();
                ++number;
                const auto match = include.match(text);
                if (match.hasMatch())
                    found.push_back(
                        {root.relativeFilePath(path), number, match.captured(2), match.captured(1) == u"\""});
            }
        }
        if (any) folders->push_back(folder);
    }
    return found;
}

// The QtWidgets headers, as <QWidget> or <QtWidgets/QWidget>.
QSet<QString> widgetHeaders()
{
    QSet<QString> names;
    for (const QString& name : QDir(QStringLiteral(QT_WIDGETS_HEADERS)).entryList(QDir::Files)) {
        names.insert(name);
        names.insert(QStringLiteral("QtWidgets/") + name);
    }
    names.insert(QStringLiteral("QtWidgets"));
    return names;
}

TEST(IncludeRules, EveryIncludeRunsDownwardAndWidgetsStayInTheQtLayer)
{
    const QDir root(QStringLiteral(SOURCE_DIR));
    QStringList folders;
    const auto includes = includesUnder(root, &folders);
    ASSERT_GT(includes.size(), 100u);

    for (const QString& folder : folders)
        EXPECT_TRUE(layers().count(folder)) << folder.toStdString()
                                            << "/ holds sources but has no place in the layer order of "
                                               "tests/include_rules_test.cpp and the build";

    const QSet<QString> widgets = widgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget")));
    const int qtLayer = layers().at(QStringLiteral("platform"));
    for (const Include& inc : includes) {
        const QString from = inc.file.section(u'/', 0, 0);
        if (!layers().count(from)) continue;
        const int fromRank = layers().at(from);
        const std::string where = inc.file.toStdString() + ":" + std::to_string(inc.line) + ": ";
        if (!inc.quoted) {
            EXPECT_FALSE(fromRank < qtLayer && widgets.contains(inc.target))
                << where << "QtWidgets header <" << inc.target.toStdString() << "> below the Qt layer";
            continue;
        }
        const QString to = inc.target.section(u'/', 0, 0);
        if (!inc.target.contains(u'/') || to == from) continue;
        ASSERT_TRUE(layers().count(to)) << where << "includes from an unknown folder: " << inc.target.toStdString();
        const int toRank = layers().at(to);
        EXPECT_LT(toRank, fromRank) << where << from.toStdString() << "/ may not include " << inc.target.toStdString()
                                    << (toRank == fromRank ? " (folders of one layer use each other only through "
                                                             "game/procedures.h)"
                                                           : " (a higher layer)");
    }
}

} // namespace

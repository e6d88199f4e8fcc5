// The machine-readable copyright file the package installs
// (assets/copyright) against the rest of the source: it holds the licence
// texts the source holds, names the pictures drawn for this program as
// assets/LICENSES.md does, and every file it names exists.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString read(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The paragraphs of a copyright file, as field name to value (continuation
// lines joined by newlines, without their leading space; "." is an empty line).
std::vector<std::vector<std::pair<QString, QString>>> paragraphs(const QString& text)
{
    std::vector<std::vector<std::pair<QString, QString>>> result(1);
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().isEmpty()) {
            if (!result.back().empty()) result.emplace_back();
        } else if (line.startsWith(u' ')) {
            QString& value = result.back().back().second;
            value += u'\n' + (line == QStringLiteral(" .") ? QString() : line.mid(1));
        } else {
            const qsizetype colon = line.indexOf(u':');
            result.back().emplace_back(line.left(colon), line.mid(colon + 1).trimmed());
        }
    }
    if (result.back().empty()) result.pop_back();
    return result;
}

// A licence's text from its grant on, in words, whatever its line breaks.
QString licenceWords(const QString& text)
{
    const qsizetype grant = text.indexOf(QStringLiteral("Permission is hereby granted"));
    return grant < 0 ? QString() : text.mid(grant).simplified();
}

TEST(CopyrightFile, HoldsTheLicenceTextsOfTheSource)
{
    const auto all = paragraphs(read(QStringLiteral(ASSETS_DIR "/copyright")));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0][0].first, QStringLiteral("Format"));
    QString expat;
    for (const auto& paragraph : all)
        if (paragraph.size() == 1 && paragraph[0].first == u"License" && paragraph[0].second.startsWith(u"Expat\n"))
            expat = paragraph[0].second;
    ASSERT_FALSE(expat.isEmpty()) << "no stand-alone Expat licence paragraph";
    EXPECT_EQ(licenceWords(expat), licenceWords(read(QStringLiteral(SOURCE_DIR "/LICENSE"))));
    EXPECT_EQ(licenceWords(expat), licenceWords(read(QStringLiteral(ASSETS_DIR "/licenses/fluent-emoji-MIT.txt"))));
}

TEST(CopyrightFile, NamesExistingFilesAndThePicturesDrawnForTheProgram)
{
    const QDir source(QStringLiteral(SOURCE_DIR));
    // The files at the root and under assets/, where the paragraphs point.
    QStringList files = source.entryList(QDir::Files);
    QDirIterator it(source.filePath(QStringLiteral("assets")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(source.relativeFilePath(it.next()));
    QSet<QString> ownGifs;
    for (const auto& paragraph : paragraphs(read(QStringLiteral(ASSETS_DIR "/copyright")))) {
        if (paragraph[0].first != u"Files") continue;
        const QStringList patterns = paragraph[0].second.split(QRegularExpression(QStringLiteral("\\s+")));
        const bool own = paragraph.size() > 1 && paragraph[1].second == u"2026 The Hoshinagi developers";
        for (const QString& pattern : patterns) {
            const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
                pattern, QRegularExpression::UnanchoredWildcardConversion));
            const QRegularExpression whole(QStringLiteral("^(?:") + match.pattern() + QStringLiteral(")$"));
            EXPECT_TRUE(
                std::any_of(files.begin(), files.end(), [&](const QString& f) { return whole.match(f).hasMatch(); }))
                << "no file matches " << pattern.toStdString();
            if (own && pattern.endsWith(u".gif")) ownGifs.insert(pattern.section(u'/', -1).left(2));
        }
    }
    // LICENSES.md lists the pictures drawn for this program as "NN subject",
    // and the parts drawn for a picture of the set as "NN the part".
    const QString notes = read(QStringLiteral(ASSETS_DIR "/LICENSES.md"));
    const qsizetype from = notes.indexOf(QStringLiteral("## Drawn for this project"));
    const QString drawn = notes.mid(from, notes.indexOf(QStringLiteral("The icons"), from) - from);
    QSet<QString> listed;
    static const QRegularExpression entry(QStringLiteral("(?:^|[,:]\\s+)(\\d\\d) (?!the )"));
    for (auto m = entry.globalMatch(drawn); m.hasNext();)
        listed.insert(m.next().captured(1));
    EXPECT_GT(listed.size(), 20);
    const auto inOrder = [](const QSet<QString>& numbers) {
        QStringList list(numbers.begin(), numbers.end());
        list.sort();
        return list.join(u' ').toStdString();
    };
    EXPECT_EQ(inOrder(ownGifs), inOrder(listed));
}

} // namespace

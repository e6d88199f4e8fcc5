/*
 * Decides, before the toolkit starts, whether the program should print help or its version, reject
 * the command line, or go on to the game. answerCommandLine registers the program's two options
 * together with the toolkit's own, parses the arguments once, and either prints to stdout and
 * returns 0, prints a two-line complaint to stderr and returns 2, or returns nullopt. japanese()
 * is the one switch between the Japanese and English texts, and print() is the only output path.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QLocale>

#include <cstdio>

namespace hn::app {

namespace {

// A wrong command line exits as the shell's own utilities do for one.
constexpr int kUsageError = 2;

// The language of messages, as gettext reads it: LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG.
bool japanese()
{
    // Only the first, most preferred UI language counts; an empty list means English.
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.constFirst()).language() == QLocale::Japanese;
}

void print(std::FILE* to, const QString& text)
{
    // Converted to the local 8-bit encoding so the Japanese text reaches the terminal in its own
    // encoding; the flush makes it appear before the process exits.
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

QString helpText()
{
    if (japanese())
        return QStringLiteral(u"使い方: hoshinagi [オプション]\n"
                              u"一瞬だけ見せた数字・絵・言葉を覚えて答える記憶力ゲーム、ホシナギを始めます。\n"
                              u"\n"
                              u"オプション:\n"
                              u"  -h, --help     この説明を表示して終わる\n"
                              u"  -v, --version  バージョンを表示して終わる\n"
                              u"\n"
                              u"Qt 自身のオプション（-platform、-style など）も使えます。\n"
                              u"詳しくは man 6 hoshinagi をご覧ください。\n");
    return QStringLiteral(u"Usage: hoshinagi [OPTION]\n"
                          u"Starts ホシナギ, a memory game: digits, pictures or words are shown for a\n"
                          u"moment, and then you answer what was there.\n"
                          u"\n"
                          u"Options:\n"
                          u"  -h, --help     show this help and exit\n"
                          u"  -v, --version  show the version and exit\n"
                          u"\n"
                          u"Qt's own options (-platform, -style and others) are taken too.\n"
                          u"See the manual page, hoshinagi(6), for more.\n");
}

QString versionText()
{
    // HOSHINAGI_VERSION must be a string literal, since it is joined to the others at compile
    // time.
    return QStringLiteral("hoshinagi " HOSHINAGI_VERSION "\n");
}

// The options the toolkit reads itself, which it takes out of the arguments
// once it starts: QCoreApplication's, QGuiApplication's, QApplication's and
// those of the X11 platform (https://doc.qt.io/qt-6/qguiapplication.html and
// qapplication.html, "Supported Command Line Options"). The parser reads them
// as one dash and a word, as the toolkit does, and the program ignores them.
constexpr const char* kToolkitOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "geometry",
                                                    "qwindowtitle",
                                                    "title",
                                                    "qwindowicon",
                                                    "icon",
                                                    "session",
                                                    "style",
                                                    "stylesheet",
                                                    "display",
                                                    "name",
                                                    "visual",
                                                    "qmljsdebugger"};
constexpr const char* kToolkitFlags[] = {"reverse", "testability", "widgetcount", "qdevel",
                                         "qdebug",  "nograb",      "dograb"};

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv)
{
    // Each argument is decoded from the local 8-bit encoding; QCommandLineParser::parse treats the
    // first entry, the program name, as no argument.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    // With this mode "-platform" is read as the long option "platform", and "-h" as "h", which the
    // help option also carries.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({help, version});
    // A value name makes the parser take the next argument as the option's value, so "-style
    // fusion" leaves no positional "fusion" behind.
    for (const char* name : kToolkitOptionsWithValue)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : kToolkitFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    const bool read = parser.parse(arguments);
    const QStringList unknown = parser.unknownOptionNames();
    const QStringList extra = parser.positionalArguments();
    // Help wins over version when both are given, and any positional argument sends even "--help
    // extra" to the error branch.
    if (read && extra.isEmpty()) {
        if (parser.isSet(help)) {
            print(stdout, helpText());
            return 0;
        }
        if (parser.isSet(version)) {
            print(stdout, versionText());
            return 0;
        }
        return std::nullopt;
    }

    const bool ja = japanese();
    QString problem;
    // An unknown option is reported before any other parse failure, and only the first one is
    // named.
    if (!unknown.isEmpty()) {
        // As typed: the parser reads one dash or two alike.
        QString typed = QStringLiteral("--") + unknown.constFirst();
        for (const QString& argument : arguments) {
            // The part before '=' is compared with one or two leading dashes removed: for "-foo=1"
            // the option is "-foo", mid(1) gives "foo", and the message shows "-foo"; if nothing
            // matches, "--foo" is shown.
            const QString option = argument.section(u'=', 0, 0);
            if (option.startsWith(u'-') &&
                QStringView(option).mid(option.startsWith(u"--") ? 2 : 1) == unknown.constFirst()) {
                typed = option;
                break;
            }
        }
        problem = ja ? QStringLiteral(u"知らないオプションです: %1").arg(typed)
                     : QStringLiteral(u"unknown option '%1'").arg(typed);
    } else if (!read) {
        problem = ja ? QStringLiteral(u"読めない指定です（%1）").arg(parser.errorText()) : parser.errorText();
    } else {
        problem = ja ? QStringLiteral(u"引数は取りません: %1").arg(extra.constFirst())
                     : QStringLiteral(u"unexpected argument '%1'").arg(extra.constFirst());
    }
    // The complaint and the pointer to --help go together to stderr, prefixed with the program
    // name as shell utilities do.
    print(stderr, QStringLiteral("hoshinagi: ") + problem + u'\n' +
                      (ja ? QStringLiteral(u"使えるオプションは hoshinagi --help で表示されます。\n")
                          : QStringLiteral(u"Try 'hoshinagi --help' for the options.\n")));
    return kUsageError;
}

} // namespace hn::app

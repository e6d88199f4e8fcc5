/*
 * Supplies the rich text for the guide and the about box, and shows them. The guide is built once
 * as a child dialog of the owner, named "guide", and reused on later calls. Its text fills in the
 * current working folder and the training log path, both read when it is first built. The about
 * box names the licence file, found beside an installed program or else described as the source
 * tree's copy.
 */
#include "platform/dialogs/help_windows.h"

#include "platform/log_window/training_log_binding.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace hn::ui {

// Two placeholders are filled at the end: %1 is the start folder and %2 is the log file.
QString guideText(const QString& startFolder, const QString& logFile)
{
    QString text = QString::fromUtf8(R"(<h2>ホシナギの遊び方</h2>
<p>短い間だけ見せた数字・絵・単語を、どれだけ覚えていられるかを試すゲームです。</p>

<h3>一回の流れ</h3>
<ol>
<li>「字」「絵」「数」で出すものを選び、上のつまみで<b>見せる時間</b>、下のつまみで<b>個数</b>（1～9個）を決めます。</li>
<li><b>始める</b>（F5）を押すと、盤に数字や絵や単語が出て、時間が来ると消えます。</li>
<li>数字のときは、左の欄に見た数字を<b>盤の順</b>（左上から右へ、次の段へ）に半角で打ち込み、<b>答合せ</b>（Ctrl+Enter）を押します。間違えたますに色が付き、盤の下に結果が出ます。</li>
<li>絵と単語のときは、<b>答合せ</b>で答が盤に出ます。覚えていた数を盤の下の欄に入れると、それが結果になります。</li>
</ol>

<h3>ボタン</h3>
<table cellspacing="4">
<tr><td><b>始める</b></td><td>新しい問題を出します。</td></tr>
<tr><td><b>答合せ</b></td><td>答を確かめます。</td></tr>
<tr><td><b>動</b></td><td>答合せの後、打った答を少し右下にずらして、下の正しい数字と重ならないようにします。もう一度押すと戻ります。</td></tr>
<tr><td><b>消</b></td><td>盤の数字と結果を消して空にします。</td></tr>
<tr><td><b>現</b></td><td>押している間だけ数字をもう一度見せます（F2 を押したままでも同じ）。見た時間は結果に「＋〇秒追加」と残ります。</td></tr>
<tr><td><b>Fls</b></td><td>単語のかわりに数字の並んだリストを使うと、次々に出る数字を足し合わせるフラッシュ暗算になります。</td></tr>
<tr><td><b>一覧</b></td><td>これまでの成績の一覧を出します（Ctrl+L）。</td></tr>
<tr><td><b>線を消す</b></td><td>盤の枠の線を消したり引いたりします。</td></tr>
<tr><td><b>小・中・大</b></td><td>盤の大きさを変えます。</td></tr>
<tr><td><b>文字色・背景色</b></td><td>文字と背景の色を変えます。</td></tr>
<tr><td><b>終る</b></td><td>ゲームを終ります（Ctrl+Q）。</td></tr>
</table>

<h3>自分の単語や絵を使う</h3>
<p><b>単語</b>：1行に1語を書いたテキストファイルを用意します（9語以上、100語まで。「//」で始まる行は読み飛ばします）。
「字」を選び「単語を変える」に印を付けると、ゲームを始めたフォルダ（%1）の「言葉のリスト.txt」を読み込みます。
読込めないときは下に欄が出るので、「開」でファイルを選んでからもう一度印を付けてください。</p>
<p><b>絵</b>：JPEG・GIF・BMP の絵を9枚以上入れたフォルダを用意します。
「絵」を選び「画像を変える」に印を付けると、同じフォルダの中の「絵のホルダ」から読み込みます。
別のフォルダのときは「開」でその中の絵を一枚選んでから、もう一度印を付けてください。</p>

<h3>答え方（「設定」→「答え方」）</h3>
<p>はじめは<b>自分で採点する</b>です。絵と単語のとき、覚えていた数を自分で入れます。</p>
<p><b>書いて答える</b>：単語が消えると盤に欄が出ます。覚えている言葉を1行に1つずつ、順番は気にせずに書き、<b>答合せ</b>（Ctrl+Enter）を押します。
カタカナとひらがな、全角と半角、空白の違いは気にしません。同じ言葉を二度書いても一つと数えます。
盤の言葉の横に、思い出せたものは ○、思い出せなかったものは × が付き、思い出せた数が自己採点の欄に入ります。</p>
<p><b>選んで答える</b>：絵が消えると、見た絵と同じ数の見ていない絵が、混ぜて並びます。
見た絵をクリックするか番号のキー（10番より後は「1」に続けてもう一桁）で選び、<b>答合せ</b>を押します。
当たりの数からはずれの数を引いた数（0より下にはなりません）が自己採点の欄に入ります。</p>
<p>どちらも練習記録に「プログラムが採点した」ことが残り、自己採点と分けて見られます。</p>

<h3>フラッシュ暗算（「ゲーム」→「フラッシュ暗算…」）</h3>
<p>そろばん教室で行うフラッシュ暗算と同じ形の練習で、別の窓で開きます。</p>
<ul>
<li><b>口数</b>（2～30）：出る数の個数</li>
<li><b>桁数</b>（1～5）：一つ一つの数の桁数</li>
<li><b>秒数</b>（0.5～60）：全部の数を出し終えるまでの時間</li>
<li><b>引き算あり</b>：引く数（－の付いた数）も出ます。途中の合計が0より下になることはありません。</li>
</ul>
<p><b>始める</b>を押すと 3・2・1 と数えてから、数が一つずつ同じ長さだけ出て消えます。同じ数が続けて出ることはありません。
終わったら合計を打ち込んで Enter か<b>答合せ</b>。正しいかどうかと、出た数の一覧が出ます。
数は画面の1コマ単位で出すので、秒数がコマに割り切れないときは、実際にかかった時間を書き添えます。
「自動で難しさを調整」が入っていると、2回続けて正解するたびに秒数が1割短くなり、間違えると1割長くなります。</p>

<h3>音（「設定」→「音」）</h3>
<p>印を付けると、フラッシュ暗算の 3・2・1 で「ピッ」、数が出るたびに短い「カッ」、答合せで正解と不正解の音が鳴ります。
はじめは鳴りません。音の出る機器がないときは、何も言わずに鳴らないままです。</p>

<h3>成績一覧の欄</h3>
<p>一行が一回分で、コンマで区切られています。左から順に：</p>
<ol>
<li>通し番号</li>
<li>（名前）</li>
<li>‥</li>
<li>［ 字・絵・数 ］：出したもの</li>
<li>〇個中－〇個正解</li>
<li>正解の割合（%）</li>
<li>‥</li>
<li>見せた時間（秒）</li>
<li>「現」で見直した時間（数字のときだけ）</li>
</ol>
<p>「コピー」で一覧をクリップボードに送り、メモ帳などに貼り付けて .csv で保存すると、表計算ソフトで開けます。</p>

<h3>練習記録</h3>
<p>答合せをするたびに、その回の成績がこのコンピュータに記録されます（%2）。
「記録」→「練習記録」（Ctrl+H）で、練習した日数、続けて練習した日数、今日の回数、種目ごとの自己ベスト、伸びのグラフ、一年分のカレンダー、最近の成績が見られます。
一日は朝4時に切り替わります。「最高正答率（日）」は、その種目を一日に5回以上練習した日から出ます（それまでは「―」）。
「記録」→「書き出す」で CSV や JSON に書き出せます。「設定」→「記録を残す」の印を外すと、その間は記録しません。</p>
<p>最近の成績の上では、絵と言葉の試行を「プログラムが確かめた」ものと「自己採点」のものに分けて見られ、それぞれの正答率も出ます。
「設定」→「1日の目標」で1日に練習する回数を決めると、練習記録の「今日の試行」に目標までの回数が出て、カレンダーでは目標に届いた日に枠が付きます。</p>

<h3>練習メニュー</h3>
<p>「記録」→「練習メニュー」で、種類（数・絵・字・フラッシュ暗算ドリル）と個数・表示時間を選び、何回、または何分練習するかを決めて始めます。
決めた回数の答合せが済むか、決めた時間が過ぎた後の最初の答合せで終わり、回数・正答率・最長の長さ（全問正解できた一番多い個数）・かかった時間と、同じ種類の前回の練習からの変化が出ます。
途中でもう一度「練習メニュー」を選ぶと、そこで終えてまとめを見られます。練習の結果は練習記録に残ります。</p>

<h3>設定メニュー</h3>
<table cellspacing="4">
<tr><td><b>自動で難しさを調整</b></td><td>2回続けて全問正解すると、次の問題で個数を1つ増やします（9個のときは見せる時間を0.1秒短くします）。全問正解でなかったときは、見せる時間を0.1秒ずつ長くして調整を始めたときの時間まで戻し、それから個数を1つ減らします。今の段階は画面の下に出ます。</td></tr>
<tr><td><b>数字を自動で作る</b></td><td>単語のかわりに、決めた桁数の数字を自動で作ってフラッシュ暗算に使います。マイナスの数も選べます。自分の単語のリストを使っている間は使われません。</td></tr>
<tr><td><b>Enterで答合せ</b></td><td>数字の答の欄で Enter を押すと、改行のかわりに答合せをします。</td></tr>
<tr><td><b>設定を覚える</b></td><td>出すもの・個数・時間・盤の大きさ・色・枠の線・名前・拡大・自分の単語と絵の場所と、このメニューの設定を、次に起動したときも使います。</td></tr>
<tr><td><b>記録を残す</b></td><td>練習記録を付けるかどうかです（初めは付けます）。</td></tr>
<tr><td><b>1日の目標</b></td><td>1日に練習する回数です。練習記録に今日の進み具合と、目標に届いた日が出ます（0で目標なし）。</td></tr>
</table>

<h3>キー操作</h3>
<table cellspacing="4">
<tr><td>F5</td><td>始める</td></tr>
<tr><td>Ctrl+Enter</td><td>答合せ</td></tr>
<tr><td>F2（押したまま）</td><td>見る（「現」と同じ）</td></tr>
<tr><td>Ctrl+L</td><td>一覧</td></tr>
<tr><td>Ctrl+Q</td><td>終る</td></tr>
<tr><td>Ctrl+H</td><td>練習記録</td></tr>
<tr><td>Ctrl++ ／ Ctrl+- ／ Ctrl+0</td><td>拡大 ／ 縮小 ／ 元の大きさ</td></tr>
<tr><td>F11（Esc で戻る）</td><td>全画面</td></tr>
<tr><td>F1</td><td>この遊び方</td></tr>
<tr><td>Tab</td><td>次のボタンや欄へ</td></tr>
<tr><td>Esc</td><td>一覧・練習記録・遊び方を閉じる</td></tr>
</table>)");
    // Both paths are HTML-escaped so a folder name holding "<" or "&" cannot break the markup. The
    // two-argument arg substitutes in one pass, so a path that itself contains "%2" is not
    // replaced again.
    return text.arg(startFolder.toHtmlEscaped(), logFile.toHtmlEscaped());
}

QString aboutText(const QString& licences)
{
    // HOSHINAGI_VERSION is joined to the neighbouring raw literals at compile time, so it must
    // expand to a string literal.
    return QString::fromUtf8(R"(<h2>ホシナギ</h2>
<p>バージョン )" HOSHINAGI_VERSION R"(</p>
<p>短い間だけ見せた数字・絵・単語を覚えて答える、記憶の練習ゲームです。</p>
<p>ライセンス：MIT ライセンス</p>
<p>絵について：組み込みの絵の多くは Microsoft の Fluent Emoji（MIT ライセンス）の絵をもとにしています。
ほかの絵はこのソフトのために描いたものです。詳しくは %1 をご覧ください。</p>)")
        .arg(licences.toHtmlEscaped());
}

QString licencesPath()
{
    // An installed program lies in bin/ or games/ beside share/.
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/doc/hoshinagi/LICENSES.md"));
    if (QFileInfo::exists(installed)) return QDir::cleanPath(installed);
    return QStringLiteral("ソースの assets/LICENSES.md");
}

void showGuide(QWidget& owner)
{
    const QString name = QStringLiteral("guide");
    // Searches only the owner's direct children by object name, so repeated calls find the same
    // guide. Close only hides a dialog without delete-on-close, so a closed guide is found and
    // shown again rather than rebuilt.
    auto* window = owner.findChild<QDialog*>(name, Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new QDialog(&owner);
        window->setObjectName(name);
        window->setWindowTitle(QStringLiteral("遊び方"));
        auto* text = new QTextBrowser(window);
        // The working folder and log path are fixed into the text here. A later change in either
        // does not reach a guide that already exists.
        text->setHtml(guideText(QDir::toNativeSeparators(QDir::currentPath()), defaultLogPath()));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
        // A Close-only button box reports its button through rejected.
        QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(text);
        layout->addWidget(buttons);
        window->resize(560, 620);
    }
    // Shown non-modally. Raising and activating bring an existing, possibly hidden or covered
    // guide to the front as well as a new one.
    window->show();
    window->raise();
    window->activateWindow();
}

void showAbout(QWidget& owner)
{
    // QMessageBox::about blocks until the player dismisses it.
    QMessageBox::about(&owner, QStringLiteral("このソフトについて"), aboutText(licencesPath()));
}

} // namespace hn::ui

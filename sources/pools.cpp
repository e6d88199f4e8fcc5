#include "game/game.h"
#include "sources/source_handlers.h"

#include <array>

namespace hn {

namespace {

// The built-in word list, in the order the pool holds it.
constexpr std::array<const char16_t*, 100> kBuiltinWords = {
    u"郵便局", u"神社", u"入学試験", u"入道雲", u"貨物船", u"馬車", u"夜行列車", u"人工衛星", u"運動靴", u"松葉杖",
    u"台風", u"高気圧", u"桜前線", u"投資信託", u"宅配便", u"美術館", u"三角定規", u"木管楽器", u"弁護士", u"関取",
    u"アサガオ", u"アワビ", u"イルカ", u"クジラ", u"コンビニ", u"サンマ", u"スケート", u"ダイコン", u"タンポポ", u"トマト",
    u"トランプ", u"ニンジン", u"ニンニク", u"ハミガキ", u"パセリ", u"ビオラ", u"ピーマン", u"ペンギン", u"ポトス", u"マグロ",
    u"マンボウ", u"メダカ", u"ラケット", u"長ネギ", u"長椅子", u"新聞紙", u"冷蔵庫", u"本棚", u"下駄箱", u"万年筆",
    u"百科事典", u"武士道", u"日本地図", u"大工道具", u"三毛猫", u"体温計", u"菊人形", u"山桜", u"双眼鏡", u"自動車",
    u"盲導犬", u"外野席", u"帆立貝", u"海水浴", u"紀伊半島", u"有料道路", u"露天風呂", u"保育園", u"菜の花", u"流れ星",
    u"焼そば", u"さくら草", u"かつお節", u"あおのり", u"いちご", u"いのしし", u"かもしか", u"かかし", u"かばん", u"くすだま",
    u"さといも", u"すずらん", u"すみれ", u"すずめ", u"そらまめ", u"そよかぜ", u"たいまつ", u"たけのこ", u"たぬき", u"つばめ",
    u"ひまわり", u"ふとん", u"ぶどう", u"べんとう", u"まくら", u"みかん", u"もやし", u"もみじ", u"よもぎ", u"りんご",
};

// A check box counts only while it is ticked and enabled: the mode buttons
// disable the other kind's box, so its stale tick never chooses a pool.
bool inUse(const CheckBox& box) { return box.value() == 1 && box.enabled(); }

}  // namespace

void SetBuiltinWords(Game& g)
{
    for (size_t i = 0; i < kBuiltinWords.size(); ++i) g.state.Kotoba[i] = QString::fromUtf16(kBuiltinWords[i]);
}

int16_t DrawRange(const Game& g)
{
    if (g.state.test.Swithlst && inUse(g.windows.main.chk1)) return g.state.test.orjlst1;
    if (g.state.test.Swithlst && inUse(g.windows.main.chk2)) return g.state.test.orjlst2;
    return 100;
}

}  // namespace hn

// What the interface draws: fill fractions, nine-sliced panels, text layout and the
// strike-through style.
#include <numeric>

#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

// Adds up the piece areas, 0 for an empty list. Overlapping pieces count twice, so a total equal
// to the expected rectangle also rules out pieces that cover too much.
float Area(const std::vector<ImagePiece>& pieces) {
  float a = 0;
  for (const ImagePiece& p : pieces) a += p.rect.size().x * p.rect.size().y;
  return a;
}

// Gives the tests icons and a font from the running interface. Sprite dereferences what Find
// returns without a check, so a test may name only icons that exist.
class Paint : public UiTest {
 protected:
  const IconSprite& Sprite(const char* name) { return *ui->icons().Find(name); }
  const FontAtlas& font() { return *ui->font(); }
  const UiRect box{{0, 0}, {400, 100}};
};

TEST_F(Paint, LinearFillsCutTheRectangleAndItsTexture) {
  Image image;
  const IconSprite& coin = Sprite("coin");
  const UiRect r{{0, 0}, {400, 100}};
  struct Case {
    FillMethod method;
    int origin;
    UiRect rect;
    // Rectangles have y up but texture v runs down, so the vertical cases look swapped: filling a
    // quarter from the bottom covers y 0 to 25 and shows v from 0.75 to 1.
    UiRect uvFraction;  // of the sprite's uv rectangle, v down
  } cases[] = {
      {FillMethod::Horizontal, 0, {{0, 0}, {100, 100}}, {{0, 0}, {0.25f, 1}}},
      {FillMethod::Horizontal, 1, {{300, 0}, {400, 100}}, {{0.75f, 0}, {1, 1}}},
      {FillMethod::Vertical, 0, {{0, 0}, {400, 25}}, {{0, 0.75f}, {1, 1}}},
      {FillMethod::Vertical, 1, {{0, 75}, {400, 100}}, {{0, 0}, {1, 0.25f}}},
  };
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = 0.25f;
    auto pieces = ImagePieces(image, r, coin);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, c.rect);
    Vec2 uvSize = coin.uv.size();
    // The fractions are scaled into the coin's own part of the atlas, since its uv rectangle need
    // not start at 0 or span 1. The texture is thus cut with the rectangle and not squeezed into
    // it.
    EXPECT_NEAR(pieces[0].uv.min.x, coin.uv.min.x + c.uvFraction.min.x * uvSize.x, 1e-6f);
    EXPECT_NEAR(pieces[0].uv.max.x, coin.uv.min.x + c.uvFraction.max.x * uvSize.x, 1e-6f);
    EXPECT_NEAR(pieces[0].uv.min.y, coin.uv.min.y + c.uvFraction.min.y * uvSize.y, 1e-6f);
    EXPECT_NEAR(pieces[0].uv.max.y, coin.uv.min.y + c.uvFraction.max.y * uvSize.y, 1e-6f);
  }
}

TEST_F(Paint, FillAmountsAtTheEndsAndOutOfRange) {
  Image image;
  image.fillMethod = FillMethod::Horizontal;
  // The field is public and can hold a value out of range, so ImagePieces has to cope by itself:
  // nothing is drawn at 0 or below, and the full 400 by 100 at 1 or above. SetFillAmount instead
  // limits the value as it is stored, 3 becoming 1.
  for (float amount : {0.0f, -0.5f}) {
    image.fillAmount = amount;
    EXPECT_TRUE(ImagePieces(image, box, Sprite("white")).empty()) << amount;
  }
  for (float amount : {1.0f, 1.7f}) {
    image.fillAmount = amount;
    EXPECT_FLOAT_EQ(Area(ImagePieces(image, box, Sprite("white"))), 400 * 100) << amount;
  }
  image.SetFillAmount(3);
  EXPECT_EQ(image.fillAmount, 1);
}

TEST_F(Paint, NineSlicedPanelsKeepTheirCornersAndFillByArea) {
  Image panel;
  panel.sprite = "rounded";
  panel.cornerRadius = 30;
  const UiRect r{{0, 0}, {600, 200}};
  auto whole = ImagePieces(panel, r, Sprite("rounded"));
  ASSERT_EQ(whole.size(), 9u);
  // With y up the top row of a 200 high panel starts at 200 - 30 = 170.
  EXPECT_EQ(whole[0].rect, (UiRect{{0, 170}, {30, 200}})) << "top-left corner keeps its size";
  EXPECT_FLOAT_EQ(Area(whole), 600 * 200);

  panel.fillMethod = FillMethod::Horizontal;
  // Half of 600 is 300, so the pieces are cut at x = 300 as if the panel were one rectangle.
  // Filling each of the nine pieces by half would give the same area but break the limit checked
  // on the next lines.
  panel.fillAmount = 0.5f;
  auto half = ImagePieces(panel, r, Sprite("rounded"));
  EXPECT_FLOAT_EQ(Area(half), 300 * 200);
  for (const ImagePiece& p : half) EXPECT_LE(p.rect.max.x, 300);

  panel.cornerRadius = 500;  // more than the rectangle allows
  // The fill amount is still 0.5, hence 50 by 40 of the 100 by 40 rectangle. Corners of 500 would
  // overlap and add up to far more, so the radius has to be limited to what fits.
  EXPECT_FLOAT_EQ(Area(ImagePieces(panel, {{0, 0}, {100, 40}}, Sprite("rounded"))), 50 * 40);
}

TEST_F(Paint, RadialFillSweepsTheWholeIcon) {
  Image timer;
  timer.sprite = "ring";
  timer.fillMethod = FillMethod::Radial;
  timer.fillAmount = 0.3f;
  auto pieces = ImagePieces(timer, box, Sprite("ring"));
  ASSERT_EQ(pieces.size(), 1u);
  // A radial fill isn't cut into geometry: the single piece keeps the whole rectangle and carries
  // the amount along for drawing.
  EXPECT_EQ(pieces[0].fill, UiFill::Radial);
  EXPECT_FLOAT_EQ(pieces[0].fillAmount, 0.3f);
  EXPECT_EQ(pieces[0].rect, box);
}

TEST_F(Paint, TheDrawListHoldsScreenPixelsInDrawingOrder) {
  SetScreen(2160, 3840);  // twice the reference
  // Anchored and pivoted at the top left, the bar starts 100 units in and 100 down, which is pixel
  // (200, 200) at twice the reference. Its 400 by 50 units become 800 by 100 pixels, and the half
  // fill ends at x = 600, y = 300.
  Image* bar = ImageElement(canvas, "Bar", {{0, 1}, {0, 1}, {100, -100}, {400, 50}, {0, 1}});
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  bar->color = {0, 1, 0, 1};
  auto* label = Element(canvas, "Label")->AddComponent<Text>();
  label->text = "Hi";
  Idle();
  const auto& quads = ui->drawList().quads;
  // One quad for the bar and one for each letter of "Hi".
  ASSERT_GE(quads.size(), 3u);
  EXPECT_EQ(quads[0].texture, UiTexture::Icons);
  EXPECT_EQ(quads[0].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(quads[0].corners[0], Vec2(200, 200)) << "top-left, y down";
  EXPECT_EQ(quads[0].corners[2], Vec2(200 + 400, 300)) << "half of 800 pixels wide";
  EXPECT_EQ(quads[1].texture, UiTexture::Font);

  // Both ways of hiding are tried together: a colour with zero alpha, and an inactive object.
  bar->color.a = 0;  // invisible things cost nothing
  label->gameObject().SetActive(false);
  Idle();
  EXPECT_TRUE(ui->drawList().quads.empty());
}

TEST_F(Paint, AnUnknownIconIsReportedOnceAndDrawnPlain) {
  Image* a = ImageElement(canvas, "A");
  a->sprite = "coins";
  ImageElement(canvas, "B")->sprite = "coins";
  // Two images over two frames meet the missing icon four times, yet one warning is logged. Both
  // images still get a quad, drawn with the plain white sprite.
  Idle();
  Idle();
  EXPECT_EQ(engine.log().Count(LogLevel::Warning), 1);
  EXPECT_TRUE(engine.log().Contains("no icon named \"coins\"", LogLevel::Warning));
  ASSERT_EQ(ui->drawList().quads.size(), 2u);
  EXPECT_EQ(ui->drawList().quads[0].uvMin, ui->icons().white().uv.min);
}

TEST_F(Paint, PressedButtonsAreTintedAndShrunk) {
  Image* look = ImageElement(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  auto* b = look->gameObject().AddComponent<Button>();
  // The button is centred, and (540, 960) is the middle of a 1080 by 1920 screen.
  Press({540, 960});
  // This refers into the draw list, so it is read before Release, after which the list is fetched
  // again.
  const UiQuad& q = ui->drawList().quads.at(0);
  EXPECT_FLOAT_EQ(q.color.r, b->pressedTint.r);
  EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 200 * b->pressedScale, 1e-3f);
  Release({540, 960});
  EXPECT_FLOAT_EQ(ui->drawList().quads.at(0).color.r, 1);
}

TEST_F(Paint, StrikeThroughBarsCrossEveryLine) {
  TextSettings s;
  s.fontSize = 40;
  s.style = FontStyle::Strikethrough;
  TextLayout struck = LayoutText(font(), "300\n299", box, s);
  ASSERT_EQ(struck.strikes.size(), 2u);
  // One bar and one width for each line, in the same order, so the two lists can be compared by
  // index.
  ASSERT_EQ(struck.lineWidths.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(struck.strikes[i].size().x, struck.lineWidths[i], 1e-3f);
    EXPECT_GT(struck.strikes[i].size().y, 0);
  }
  // The bar runs through the digits of its own line.
  const LaidGlyph& firstDigit = struck.glyphs.front();
  // With y up, the bar must lie strictly between the bottom and top of the digit's quad, and the
  // first line has the larger y.
  EXPECT_GT(struck.strikes[0].min.y, firstDigit.quad.min.y);
  EXPECT_LT(struck.strikes[0].max.y, firstDigit.quad.max.y);
  EXPECT_GT(struck.strikes[0].min.y, struck.strikes[1].max.y) << "first line on top";

  s.style = FontStyle::Normal;
  EXPECT_TRUE(LayoutText(font(), "300", box, s).strikes.empty());
  s.style = FontStyle::BoldStrikethrough;
  EXPECT_EQ(LayoutText(font(), "300", box, s).strikes.size(), 1u);
  EXPECT_TRUE(LayoutText(font(), "", box, s).strikes.empty()) << "nothing to strike";
}

TEST_F(Paint, StrikeThroughIsDrawnOverTheGlyphs) {
  auto* price = Element(canvas, "Price", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}})->AddComponent<Text>();
  price->text = "50";
  Idle();
  // The count without the bar is the baseline, so the check doesn't depend on how many quads the
  // digits take.
  const size_t normal = ui->drawList().quads.size();
  price->SetFontStyle(FontStyle::Strikethrough);
  Idle();
  const auto& quads = ui->drawList().quads;
  ASSERT_EQ(quads.size(), normal + 1);
  EXPECT_EQ(quads.back().texture, UiTexture::Icons) << "a plain bar, last so it lies on top";

  price->SetFontStyle(FontStyle::Bold);
  // Switching the strike on and off must leave the weight alone: Bold becomes BoldStrikethrough
  // and returns to Bold, not to Normal.
  price->SetStrikethrough(true);
  EXPECT_EQ(price->fontStyle, FontStyle::BoldStrikethrough);
  price->SetStrikethrough(false);
  EXPECT_EQ(price->fontStyle, FontStyle::Bold);
}

TEST_F(Paint, BoldUsesTheBoldFace) {
  TextSettings s;
  s.alignment = TextAnchor::Left;
  // The same string and size are measured twice, so only the face can account for the difference
  // in width.
  float regular = LayoutText(font(), "Gold 1234", box, s).lineWidths[0];
  s.style = FontStyle::Bold;
  float bold = LayoutText(font(), "Gold 1234", box, s).lineWidths[0];
  EXPECT_GT(bold, regular);
}

TEST_F(Paint, WrappingAndAlignment) {
  TextSettings s;
  s.fontSize = 40;
  s.alignment = TextAnchor::TopLeft;
  const UiRect narrow{{0, 0}, {250, 400}};
  // The sentence is wider than 250 at size 40, so it needs at least two lines, none of them wider
  // than the box. With wrap off, the same text stays on a single line.
  TextLayout wrapped = LayoutText(font(), "Upgrade your vacuum power", narrow, s);
  ASSERT_GE(wrapped.lineWidths.size(), 2u);
  for (float w : wrapped.lineWidths) EXPECT_LE(w, 250);
  EXPECT_NEAR(wrapped.glyphs.front().quad.min.x, 0, 5) << "left aligned";
  EXPECT_NEAR(wrapped.glyphs.front().quad.max.y, 400, 8) << "top aligned (quads carry the field's padding)";

  s.wrap = false;
  EXPECT_EQ(LayoutText(font(), "Upgrade your vacuum power", narrow, s).lineWidths.size(), 1u);

  s.alignment = TextAnchor::BottomRight;
  TextLayout right = LayoutText(font(), "99", box, s);
  EXPECT_NEAR(right.glyphs.back().quad.max.x, 400, 5);
  EXPECT_GE(right.glyphs.back().quad.min.y, -20);
  s.alignment = TextAnchor::Center;
  TextLayout centred = LayoutText(font(), "99", box, s);
  // The middle is taken from the left edge of the first glyph to the right edge of the last, and
  // should be half of the box's 400. The few units of tolerance allow for the glyphs' side
  // bearings and padding.
  float mid = (centred.glyphs.front().quad.min.x + centred.glyphs.back().quad.max.x) / 2;
  EXPECT_NEAR(mid, 200, 3);
}

TEST_F(Paint, BestFitShrinksTextUntilItFits) {
  TextSettings s;
  s.fontSize = 80;
  s.wrap = false;
  s.bestFit = true;
  s.minFontSize = 10;
  const UiRect counter{{0, 0}, {200, 100}};
  TextLayout fits = LayoutText(font(), "12", counter, s);
  EXPECT_EQ(fits.fontSize, 80) << "text that fits keeps its size";
  // Seven digits are too wide for 200 units at size 80, so the size drops. Requiring a width
  // between 180 and 200 also catches a search that stops at a size much too small.
  TextLayout shrunk = LayoutText(font(), "1234567", counter, s);
  EXPECT_LT(shrunk.fontSize, 80);
  EXPECT_LE(shrunk.lineWidths[0], 200);
  EXPECT_GT(shrunk.lineWidths[0], 180) << "and no smaller than it needs";
  // The minimum wins over fitting, so the text may then run past its box.
  s.minFontSize = 60;
  EXPECT_EQ(LayoutText(font(), "1234567", counter, s).fontSize, 60) << "never below the minimum";
}

// Larger text: a label grows by the scale where its box has room, and where it has not
// it shrinks back, never below the size it was made for (a box too small already stays
// as it was).
TEST_F(Paint, ALargerTextScaleGrowsLabelsAsFarAsTheirBoxesAllow) {
  Text label;
  label.fontSize = 40;
  label.wrap = false;
  const UiRect wide{{0, 0}, {600, 100}};
  label.text = "Sound";
  // 40 * 1.3 = 52, and the short word fits its box at that size.
  EXPECT_FLOAT_EQ(label.Layout(font(), wide, 1.3f).fontSize, 52);
  EXPECT_FLOAT_EQ(label.Layout(font(), wide).fontSize, 40) << "no scale, as made";

  label.text = "Share level reports";
  // The box is derived from the measured width, so the test holds whatever the font's metrics are.
  // Ten units of room allow some growth but not the full 1.3, and the size must land between 40
  // and 52.
  const float asMade = label.Layout(font(), wide).lineWidths[0];
  const UiRect tight{{0, 0}, {asMade + 10, 100}};
  const TextLayout grown = label.Layout(font(), tight, 1.3f);
  EXPECT_GT(grown.fontSize, 40);
  EXPECT_LT(grown.fontSize, 52);
  EXPECT_LE(grown.lineWidths[0], asMade + 10) << "still fits";

  // A third of the width is too little even at size 40. The larger scale must not make this label
  // shrink, though its text overflows just as it did without the scale.
  const UiRect tooSmall{{0, 0}, {asMade / 3, 100}};
  EXPECT_FLOAT_EQ(label.Layout(font(), tooSmall, 1.3f).fontSize, 40) << "never smaller than made";

  label.bestFit = true;
  label.minFontSize = 20;
  // Fitting would need a size of about 40 / 3 = 13, under the minimum of 20, so both layouts end
  // on their floor: 20 without the scale, and 20 * 1.3 = 26 with it.
  EXPECT_FLOAT_EQ(label.Layout(font(), tooSmall, 1.3f).fontSize, label.Layout(font(), tooSmall).fontSize * 1.3f)
      << "a best-fit label's floor grows with it";
}

TEST_F(Paint, UnknownAndMalformedCharactersShowAsQuestionMarks) {
  TextSettings s;
  TextLayout known = LayoutText(font(), "?", box, s);
  TextLayout odd = LayoutText(font(), "\xE9\xBE\x98 \xFF", box, s);  // a Han letter no table uses, a stray byte
  ASSERT_EQ(known.glyphs.size(), 1u);
  // The space between them lays out no glyph, which leaves two: one for the letter and one for the
  // stray byte. Comparing uv rectangles shows which picture of the atlas was used.
  ASSERT_EQ(odd.glyphs.size(), 2u);
  for (const LaidGlyph& g : odd.glyphs) EXPECT_EQ(g.uv, known.glyphs[0].uv);
  // The other side of the rule: symbols the font does have must not fall back to the question
  // mark.
  TextLayout symbols = LayoutText(font(), "\xC3\x97 \xE2\x98\x85", box, s);  // × ★
  EXPECT_NE(symbols.glyphs[0].uv, known.glyphs[0].uv);
  EXPECT_NE(symbols.glyphs[1].uv, known.glyphs[0].uv);
}

TEST_F(Paint, DamagedFontAtlasesAreRefused) {
  std::string error;
  std::span<const uint8_t> good = BuiltInFontData();
  ASSERT_NE(FontAtlas::Parse(good, &error), nullptr) << error;
  // One byte short is enough to be refused. Each kind of damage returns null and sets its own
  // message: a cut file, a wrong header, and a file that can't be opened.
  EXPECT_EQ(FontAtlas::Parse(good.first(good.size() - 1), &error), nullptr);
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  std::vector<uint8_t> garbage(64, 7);
  EXPECT_EQ(FontAtlas::Parse(garbage, &error), nullptr);
  EXPECT_NE(error.find("header"), std::string::npos) << error;
  EXPECT_EQ(FontAtlas::Load("no/such/file.font", &error), nullptr);
  EXPECT_NE(error.find("can't open"), std::string::npos) << error;
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Checks the path from the interface's draw list to the renderer's overlay. The renderer is
// installed first, and the font is expected in it as soon as InstallUi returns, before any frame
// has run.
TEST(UiOverlayHandoff, TheRendererGetsTheQuadsTexturesAndTheWorldFont) {
  Engine engine;
  InstallRender(engine);
  InstallUi(engine);
  Renderer* renderer = engine.Get<Renderer>();
  ASSERT_NE(renderer->font(), nullptr) << "world labels can draw from the first frame";
  EXPECT_TRUE(renderer->font()->distanceField);
  ASSERT_NE(renderer->font()->Find(U'7'), nullptr);

  GameObject* canvas = engine.activeScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* coin = engine.activeScene().CreateObject("Coin", &canvas->transform());
  coin->AddComponent<RectTransform>();
  coin->AddComponent<Image>()->sprite = "coin";
  GameObject* label = engine.activeScene().CreateObject("Gold", &canvas->transform());
  label->AddComponent<RectTransform>();
  label->AddComponent<Text>()->text = "12";
  engine.Frame(1.0f / 60);

  const auto& quads = renderer->overlay().quads();
  ASSERT_EQ(quads.size(), engine.Get<UiSystem>()->drawList().quads.size());
  // One quad for the coin and one for each digit of "12", in the order the objects were created.
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_FALSE(quads[0].text);
  EXPECT_TRUE(quads[1].text);
  EXPECT_EQ(quads[1].texture, renderer->font()->texture) << "screen and world text share one texture";
  const TextureData* icons = renderer->textures().Get(quads[0].texture);
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->format, TextureFormat::RGBA8);
  const TextureHandle fontTexture = quads[1].texture;
  // The version is noted before the text starts changing. New digits may change only the quads, so
  // the font texture must keep this version through all thirty frames.
  const uint32_t fontVersion = renderer->textures().Get(fontTexture)->version;

  for (int i = 0; i < 30; ++i) {  // a counter ticking every frame
    label->GetComponent<Text>()->SetText(std::to_string(100 + i));
    engine.Frame(1.0f / 60);
  }
  EXPECT_EQ(renderer->textures().Get(fontTexture)->version, fontVersion) << "the atlas is never rebuilt";
  // The texts run from "100" to "129", three digits each, plus the coin.
  EXPECT_EQ(renderer->overlay().quads().size(), 4u);
}

}  // namespace
}  // namespace uitest

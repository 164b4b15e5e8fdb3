// The assistant panel as each status shows it, and the wave painter.
#include "assistant/FakeAudioRecorder.h"
#include "components/OrvoTextField.h"
#include "components/music/WavePainter.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "components/velmira/VelmiraRecorderWaves.h"
#include "constants/Velmira.h"
#include "controllers/velmira/VelmiraController.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using ui::VelmiraBubble;
using ui::VelmiraContainer;

// An English table, a quiet console and an assistant holder for one panel.
class VelmiraPanelTest : public ::testing::Test
{
protected:
    // Members are built from top to bottom and destroyed in reverse, so the table and the console
    // capture are in place for the whole life of the container.
    EnglishTable english;
    ConsoleCapture console;
    state::Container container;
    // A reference into the container, which must therefore be declared above it.
    VelmiraController& velmira = container.get(velmiraControllerProvider);
};

// What the panel shows for one status.
struct Shown
{
    // The defaults stand for nothing shown and nothing enabled, so a case lists only what is on.
    bool row = false;   // the input row
    bool field = false; // the request field
    bool wave = false;
    bool proposal = false; // cancel, edit and validate
    bool fieldEnabled = false;
    bool sendEnabled = false;
    bool micDimmed = false;
};

struct PanelCase
{
    // Becomes part of the test's name, which limits it to letters, digits and underscores.
    const char* name;
    VelmiraStatus status;
    const char* key; // the bubble's text key, or the literal text when it starts with '='
    std::optional<SVGIcon> icon;
    Shown shown;
    const char* micIcon;
    std::array<bool, 4> corners;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in Test a second time.
class PanelStates : public VelmiraPanelTest, public ::testing::WithParamInterface<PanelCase>
{
};

constexpr std::array<bool, 4> kAll{true, true, true, true};
// Used for the cases with an open panel, where the first and third corners become square; while it
// is closed all four are round.
constexpr std::array<bool, 4> kOpenRight{false, true, false, true};
const QString kTyped = QStringLiteral("Add a voicemail");

TEST_P(PanelStates, BubbleControlsAndAvatar)
{
    const PanelCase& c = GetParam();
    // The panel is built before the status is set, so the test also shows that it follows later
    // changes and does not just read the status once.
    VelmiraContainer panel(container);
    panel.show();
    velmira.updateState(c.status);

    const QString text = QString::fromUtf8(c.key);
    // A leading '=' is cut off and the rest is compared as it stands; other keys go through the
    // translation table.
    EXPECT_EQ(panel.bubble()->text(), text.startsWith(QLatin1Char('=')) ? text.mid(1) : getTranslation(text));
    EXPECT_EQ(panel.bubble()->shownIcon(), c.icon);
    EXPECT_EQ(panel.inputRow()->isVisibleTo(&panel), c.shown.row);
    // Visibility is asked relative to the input row, not the panel. A field can thus count as
    // shown while the row around it is hidden, as in the case "closed".
    EXPECT_EQ(panel.requestField()->isVisibleTo(panel.inputRow()), c.shown.field);
    EXPECT_EQ(panel.waves()->isVisibleTo(panel.inputRow()), c.shown.wave);
    // The validate button stands for the three proposal buttons.
    EXPECT_EQ(panel.validateButton()->isVisibleTo(panel.inputRow()), c.shown.proposal);
    EXPECT_EQ(panel.requestField()->isEnabled(), c.shown.fieldEnabled);
    EXPECT_EQ(panel.sendButton()->isEnabled(), c.shown.sendEnabled);
    EXPECT_EQ(panel.microphoneDimmed(), c.shown.micDimmed);
    EXPECT_EQ(panel.microphoneIcon(), QString::fromLatin1(c.micIcon));
    EXPECT_EQ(panel.bubble()->avatar()->roundedCorners(), c.corners);
}

// Some cases differ in one respect on purpose. "open_typed" and "waiting" hold the same text, yet
// waiting disables sending and the field. "display_text_wins" is waiting too, but its own text
// replaces the usual one. "closed_waiting" shows that the bubble reacts while the panel is closed
// and that the corners depend on isOpened alone.
INSTANTIATE_TEST_SUITE_P(
    Panel, PanelStates,
    ::testing::Values(
        PanelCase{"closed",
                  {},
                  "velmira.need_help",
                  SVGIcon::ai_bulb,
                  {.field = true, .fieldEnabled = true},
                  "microphone",
                  kAll},
        PanelCase{"open_empty",
                  {.isOpened = true},
                  "velmira.what_adjustments",
                  std::nullopt,
                  {.row = true, .field = true, .fieldEnabled = true},
                  "microphone",
                  kOpenRight},
        PanelCase{"open_typed",
                  {.isOpened = true, .userRequest = kTyped},
                  "velmira.what_adjustments",
                  std::nullopt,
                  {.row = true, .field = true, .fieldEnabled = true, .sendEnabled = true},
                  "microphone",
                  kOpenRight},
        PanelCase{"waiting",
                  {.isOpened = true, .userRequest = kTyped, .isWaiting = true},
                  "velmira.one_moment",
                  std::nullopt,
                  {.row = true, .field = true, .micDimmed = true},
                  "microphone",
                  kOpenRight},
        PanelCase{"recording",
                  {.isOpened = true, .userRequest = QStringLiteral("Add"), .talkingMode = true},
                  "velmira.im_listening",
                  SVGIcon::microphone,
                  {.row = true, .wave = true},
                  "check",
                  kOpenRight},
        PanelCase{"proposal",
                  {.isOpened = true, .dialplanPropositionMode = true},
                  "velmira.proposition",
                  std::nullopt,
                  {.row = true, .proposal = true, .fieldEnabled = true, .micDimmed = true},
                  "microphone",
                  kOpenRight},
        PanelCase{"display_text_wins",
                  {.isOpened = true, .displayText = QStringLiteral("Working on module Wait"), .isWaiting = true},
                  "=Working on module Wait",
                  std::nullopt,
                  {.row = true, .field = true, .micDimmed = true},
                  "microphone",
                  kOpenRight},
        PanelCase{"closed_waiting",
                  {.isWaiting = true},
                  "velmira.one_moment",
                  std::nullopt,
                  {.field = true, .micDimmed = true},
                  "microphone",
                  kAll}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VelmiraPanelTest, AvatarOpensAndClosesAndSendFlushesTheTypedRequest)
{
    VelmiraContainer panel(container);
    panel.show();
    panel.bubble()->avatar()->click();
    EXPECT_TRUE(velmira.get().isOpened);
    // Nothing has been typed yet, and an empty request cannot be sent.
    EXPECT_FALSE(panel.sendButton()->isEnabled());

    ui::OrvoTextField* field = panel.requestField();
    // The field may be built on a single-line or a multi-line editor, and the test has to work
    // with either.
    QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    editor->setFocus();
    if (field->lineEdit())
        field->lineEdit()->setText(QStringLiteral("Route calls to reception"));
    else
        field->textEdit()->setPlainText(QStringLiteral("Route calls to reception"));
    EXPECT_EQ(velmira.get().userRequest, QString()); // still within the quiet period
    // The typed text can be sent at once: send delivers it first.
    EXPECT_TRUE(panel.sendButton()->isEnabled());
    // Delivers the text without waiting for the quiet period to pass, so that the status holds it
    // at once.
    field->flushPendingReport();
    EXPECT_EQ(velmira.get().userRequest, QStringLiteral("Route calls to reception"));

    panel.bubble()->avatar()->click();
    EXPECT_FALSE(velmira.get().isOpened);
    // Closing the panel keeps the typed request, unlike a reset of the assistant.
    EXPECT_EQ(velmira.get().userRequest, QStringLiteral("Route calls to reception"));
    EXPECT_TRUE(panel.recordingPath().endsWith(QStringLiteral("/request.wav")));
}

TEST_F(VelmiraPanelTest, TheSpeechBoxFitsAShortTextOnOneLineAndWrapsALongOne)
{
    VelmiraContainer panel(container);
    panel.show();
    auto* text = panel.bubble()->findChild<QLabel*>(QStringLiteral("velmiraText"));
    ASSERT_TRUE(text);
    // The limits are derived from the label's own font, so the test does not depend on the fonts
    // of the machine.
    const int oneLine = text->fontMetrics().lineSpacing();
    const QString sentence = getTranslation(QStringLiteral("velmira.what_adjustments"));
    velmira.toggleOpen(true);
    // The layout is adjusted through the event loop, so sizes are valid only after events have
    // been processed.
    processEvents();
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(sentence));
    // Less than two line heights means a single line, with room for a few pixels of margin.
    EXPECT_LT(text->height(), 2 * oneLine);

    VelmiraStatus s = velmira.get();
    // Twelve copies of a sentence that filled one line are sure to need more than one line at the
    // limited width.
    s.displayText = QStringList(12, sentence).join(QLatin1Char(' '));
    velmira.updateState(s);
    processEvents();
    // Beside the avatar (72) with 8 between, inside 16 of padding on each side.
    EXPECT_EQ(text->width(), int(kVelmiraContainerWidth(kVelmiraDefaultWidth)) - 72 - 8 - 32);
    EXPECT_GE(text->height(), 2 * oneLine);
}

TEST_F(VelmiraPanelTest, TheMicrophoneRecordsIntoThePanelsFolderAndAFailedStartStaysOff)
{
    NotificationRecorder notes(container);
    auto log = std::make_shared<FakeAudioRecorder::Log>();
    // Captured by reference: the factory reads the flag whenever it makes a recorder, so changing
    // it later affects the next click.
    bool works = false;
    velmira.setRecorderFactory(
        [&]() -> std::unique_ptr<AudioRecorder> { return std::make_unique<FakeAudioRecorder>(log, works); });
    // Declared outside the block because the path is checked again after the panel is gone.
    QString path;
    {
        VelmiraContainer panel(container);
        panel.show();
        velmira.toggleOpen(true);
        path = panel.recordingPath();
        // The first click meets a recorder that cannot start, which must leave talking mode off
        // and report the error.
        panel.microphoneButton()->click();
        EXPECT_FALSE(velmira.get().talkingMode);
        EXPECT_EQ(notes.keys(), QStringList{QStringLiteral("notifications.error")});

        // After the failure the same button must work again, without a new panel or a reset.
        works = true;
        panel.microphoneButton()->click();
        EXPECT_TRUE(velmira.get().talkingMode);
        EXPECT_TRUE(panel.waves()->isVisibleTo(&panel));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // Disposing of the panel stops the recording without transcribing it; its folder goes.
    EXPECT_FALSE(velmira.get().talkingMode);
    // A transcription would have set isWaiting, so this shows that the recording was thrown away.
    EXPECT_FALSE(velmira.get().isWaiting);
    // One stop belongs to the recording that ran; the recorder that failed to start adds none.
    EXPECT_EQ(log->stops, 1);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// ---- wave -----------------------------------------------------------------------------------

struct WaveCase
{
    const char* name;
    qreal sample;
    int paintedRows; // rows of the probed column painted in the wave colour
};

class WaveProbes : public ::testing::TestWithParam<WaveCase>
{
};

TEST_P(WaveProbes, ColumnHeight)
{
    // With 256 pixels for 256 samples, each sample is one pixel wide, so sample 100 is column 100.
    QImage image(256, 48, QImage::Format_ARGB32);
    // On a transparent ground, any pixel with an alpha above zero must come from the painter.
    image.fill(Qt::transparent);
    QList<qreal> samples(256, 0.0);
    samples[100] = GetParam().sample;
    {
        // The inner block ends the painter before the pixels are read, so that all drawing has
        // reached the image.
        QPainter p(&image);
        ui::WavePainter::paint(p, image.size(), samples);
    }
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(100, y)) > 0)
            ++rows;
    EXPECT_EQ(rows, GetParam().paintedRows);
    // Neighbours stay empty.
    EXPECT_EQ(qAlpha(image.pixel(99, 24)), 0);
    EXPECT_EQ(qAlpha(image.pixel(101, 24)), 0);
}

// The bar is three times the sample's share of the height: 3 * 1/3 * 48 fills all 48 rows and 3 *
// 1/6 * 48 gives 24. A zero sample must paint nothing, not even a thin line.
INSTANTIATE_TEST_SUITE_P(Wave, WaveProbes,
                         ::testing::Values(WaveCase{"zero_is_invisible", 0.0, 0}, WaveCase{"third_fills", 1.0 / 3, 48},
                                           WaveCase{"sixth_half", 1.0 / 6, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavePainter, BarsSpanTheirShareOfTheWidthCentred)
{
    // The width is shared by 256 bars, so each takes 512 / 256 = 2 and bar 3 starts at 3 * 2 = 6.
    // Its height is 3 * 0.1 * 60 = 18, and centring puts its top at (60 - 18) / 2 = 21.
    const QRectF bar = ui::WavePainter::bar(QSizeF(512, 60), 3, 0.1);
    EXPECT_DOUBLE_EQ(bar.left(), 6);
    EXPECT_DOUBLE_EQ(bar.width(), 2);
    EXPECT_DOUBLE_EQ(bar.height(), 18);
    EXPECT_DOUBLE_EQ(bar.top(), 21);
}

} // namespace
} // namespace halix::test

// The assistant panel as each status shows it, and the wave painter.
#include "assistant/FakeAudioRecorder.h"
#include "components/OrvoTextField.h"
#include "components/music/WavePainter.h"
#include "components/velmira/VelmiraBubble.h"
#include "components/velmira/VelmiraContainer.h"
#include "components/velmira/VelmiraRecorderWaves.h"
#include "controllers/velmira/VelmiraController.h"
#include "support/ConsoleCapture.h"
#include "support/EnglishTable.h"
#include "support/NotificationRecorder.h"
#include "utils/Console.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace halix::test {
namespace {

using ui::VelmiraBubble;
using ui::VelmiraContainer;

struct PanelCase
{
    const char* name;
    std::function<void(VelmiraStatus&)> edit;
    const char* key; // the bubble's text key, or the literal text when it starts with '='
    std::optional<SVGIcon> icon;
    // Shown: row, field, wave, proposal buttons.
    bool row, field, wave, proposal;
    bool fieldEnabled, sendEnabled, micDimmed;
    const char* micIcon;
    std::array<bool, 4> corners;
};

class PanelStates : public ::testing::TestWithParam<PanelCase>
{
};

constexpr std::array<bool, 4> kAll{true, true, true, true};
constexpr std::array<bool, 4> kOpenRight{false, true, false, true};

TEST_P(PanelStates, BubbleControlsAndAvatar)
{
    const PanelCase& c = GetParam();
    EnglishTable english;
    ConsoleCapture quiet;
    state::Container container;
    auto& velmira = container.get(velmiraControllerProvider);
    VelmiraContainer panel(container);
    panel.show();
    VelmiraStatus s;
    c.edit(s);
    velmira.updateState(s);

    const QString text = QString::fromUtf8(c.key);
    EXPECT_EQ(panel.bubble()->text(), text.startsWith(QLatin1Char('=')) ? text.mid(1) : getTranslation(text));
    EXPECT_EQ(panel.bubble()->shownIcon(), c.icon);
    EXPECT_EQ(panel.inputRow()->isVisibleTo(&panel), c.row);
    EXPECT_EQ(panel.requestField()->isVisibleTo(panel.inputRow()), c.field);
    EXPECT_EQ(panel.waves()->isVisibleTo(panel.inputRow()), c.wave);
    EXPECT_EQ(panel.validateButton()->isVisibleTo(panel.inputRow()), c.proposal);
    EXPECT_EQ(panel.requestField()->isEnabled(), c.fieldEnabled);
    EXPECT_EQ(panel.sendButton()->isEnabled(), c.sendEnabled);
    EXPECT_EQ(panel.microphoneDimmed(), c.micDimmed);
    EXPECT_EQ(panel.microphoneIcon(), QString::fromLatin1(c.micIcon));
    EXPECT_EQ(panel.bubble()->avatar()->roundedCorners(), c.corners);
}

INSTANTIATE_TEST_SUITE_P(
    Panel, PanelStates,
    ::testing::Values(PanelCase{"closed", [](VelmiraStatus&) {}, "velmira.need_help", SVGIcon::ai_bulb, false, true,
                                false, false, true, false, false, "microphone", kAll},
                      PanelCase{"open_empty", [](VelmiraStatus& s) { s.isOpened = true; }, "velmira.what_adjustments",
                                std::nullopt, true, true, false, false, true, false, false, "microphone", kOpenRight},
                      PanelCase{"open_typed",
                                [](VelmiraStatus& s) {
                                    s.isOpened = true;
                                    s.userRequest = QStringLiteral("Add a voicemail");
                                },
                                "velmira.what_adjustments", std::nullopt, true, true, false, false, true, true, false,
                                "microphone", kOpenRight},
                      PanelCase{"waiting",
                                [](VelmiraStatus& s) {
                                    s.isOpened = true;
                                    s.isWaiting = true;
                                    s.userRequest = QStringLiteral("Add a voicemail");
                                },
                                "velmira.one_moment", std::nullopt, true, true, false, false, false, false, true,
                                "microphone", kOpenRight},
                      PanelCase{"recording",
                                [](VelmiraStatus& s) {
                                    s.isOpened = true;
                                    s.talkingMode = true;
                                    s.userRequest = QStringLiteral("Add");
                                },
                                "velmira.im_listening", SVGIcon::microphone, true, false, true, false, false, false,
                                false, "check", kOpenRight},
                      PanelCase{"proposal",
                                [](VelmiraStatus& s) {
                                    s.isOpened = true;
                                    s.dialplanPropositionMode = true;
                                },
                                "velmira.proposition", std::nullopt, true, false, false, true, true, false, true,
                                "microphone", kOpenRight},
                      PanelCase{"display_text_wins",
                                [](VelmiraStatus& s) {
                                    s.isOpened = true;
                                    s.isWaiting = true;
                                    s.displayText = QStringLiteral("Working on module Wait");
                                },
                                "=Working on module Wait", std::nullopt, true, true, false, false, false, false, true,
                                "microphone", kOpenRight},
                      PanelCase{"closed_waiting", [](VelmiraStatus& s) { s.isWaiting = true; }, "velmira.one_moment",
                                std::nullopt, false, true, false, false, false, false, true, "microphone", kAll}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VelmiraPanel, AvatarOpensAndClosesAndSendFlushesTheTypedRequest)
{
    EnglishTable english;
    ConsoleCapture quiet;
    state::Container container;
    auto& velmira = container.get(velmiraControllerProvider);
    VelmiraContainer panel(container);
    panel.show();
    panel.bubble()->avatar()->click();
    EXPECT_TRUE(velmira.get().isOpened);

    ui::OrvoTextField* field = panel.requestField();
    QWidget* editor = field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    editor->setFocus();
    if (field->lineEdit())
        field->lineEdit()->setText(QStringLiteral("Route calls to reception"));
    else
        field->textEdit()->setPlainText(QStringLiteral("Route calls to reception"));
    EXPECT_EQ(velmira.get().userRequest, QString()); // still within the quiet period
    field->flushPendingReport();
    EXPECT_EQ(velmira.get().userRequest, QStringLiteral("Route calls to reception"));

    panel.bubble()->avatar()->click();
    EXPECT_FALSE(velmira.get().isOpened);
    EXPECT_EQ(velmira.get().userRequest, QStringLiteral("Route calls to reception"));
    EXPECT_TRUE(panel.recordingPath().endsWith(QStringLiteral("/request.wav")));
}

TEST(VelmiraPanel, TheMicrophoneRecordsIntoThePanelsFolderAndAFailedStartStaysOff)
{
    EnglishTable english;
    ConsoleCapture quiet;
    state::Container container;
    NotificationRecorder notes(container);
    auto& velmira = container.get(velmiraControllerProvider);
    auto log = std::make_shared<FakeAudioRecorder::Log>();
    bool works = false;
    velmira.setRecorderFactory(
        [&]() -> std::unique_ptr<AudioRecorder> { return std::make_unique<FakeAudioRecorder>(log, works); });
    QString path;
    {
        VelmiraContainer panel(container);
        panel.show();
        velmira.toggleOpen(true);
        path = panel.recordingPath();
        panel.microphoneButton()->click();
        EXPECT_FALSE(velmira.get().talkingMode);
        EXPECT_EQ(notes.keys(), QStringList{QStringLiteral("notifications.error")});

        works = true;
        panel.microphoneButton()->click();
        EXPECT_TRUE(velmira.get().talkingMode);
        EXPECT_TRUE(panel.waves()->isVisibleTo(&panel));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    // Disposing of the panel stops the recording without transcribing it; its folder goes.
    EXPECT_FALSE(velmira.get().talkingMode);
    EXPECT_FALSE(velmira.get().isWaiting);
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
    QImage image(256, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QList<qreal> samples(256, 0.0);
    samples[100] = GetParam().sample;
    {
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

INSTANTIATE_TEST_SUITE_P(Wave, WaveProbes,
                         ::testing::Values(WaveCase{"zero_is_invisible", 0.0, 0}, WaveCase{"third_fills", 1.0 / 3, 48},
                                           WaveCase{"sixth_half", 1.0 / 6, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavePainter, BarsSpanTheirShareOfTheWidthCentred)
{
    const QRectF bar = ui::WavePainter::bar(QSizeF(512, 60), 3, 0.1);
    EXPECT_DOUBLE_EQ(bar.left(), 6);
    EXPECT_DOUBLE_EQ(bar.width(), 2);
    EXPECT_DOUBLE_EQ(bar.height(), 18);
    EXPECT_DOUBLE_EQ(bar.top(), 21);
}

} // namespace
} // namespace halix::test

/*
 * Builds the effects dialog, fills it from a set of effects and reads the controls back into a new
 * set on request. The colours, angles, radii and check marks live in the controls alone, while the
 * ground picture's image and path live in the member ground; effects() joins the two. Each edit
 * ends in effectsEdited, sent by the controls' own signals or by hand where a colour or the ground
 * changes. readGroundPictureOf stands apart from the dialog and completes effects that carry only
 * a picture's path.
 */
#include "ui/settings/effects_dialog.h"

#include "core/picture/ground_loader.h"
#include "core/render/legend.h"
#include "ui/settings/colour_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace glyfana {

namespace {

// Gives the widget back with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename Widget> Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QSpinBox *spinBox(QWidget *parent, const QString &name, int high, int value)
{
    auto *box = named(new QSpinBox(parent), name);
    // The range must come first: setValue clamps to the range in force, and a new spin box stops
    // at 99, so an angle of 270 would be cut short.
    box->setRange(0, high);
    box->setValue(value);
    return box;
}

// Shown for effects that are off. They reach effects() only once the user ticks the matching box.
constexpr Colour kDefaultSecondColour = rgbColour(255, 255, 255);
constexpr int kDefaultGradientAngle = 90;
constexpr int kDefaultGlowRadius = 8;
constexpr Colour kDefaultGlowColour = rgbColour(255, 255, 160);

} // namespace

QString groundPictureTitle()
{
    return EffectsDialog::tr("背景画像");
}

// Changes the effects in place. After it returns, the ground is either absent or has an image.
void readGroundPictureOf(LetteringEffects &effects, QWidget *parent, Platform &platform)
{
    // An image already present is kept, so a second call neither reads the file again nor repeats
    // a message.
    if (!effects.ground || !effects.ground->image.isNull())
        return;
    const PictureLoadResult loaded = loadGroundPicture(effects.ground->path);
    if (loaded.ok()) {
        effects.ground->image = loaded.image;
        return;
    }
    platform.messages.show(
        parent, QDir::toNativeSeparators(effects.ground->path) + QLatin1Char('\n') + loaded.error.text(),
        groundPictureTitle(), MessageBoxes::Icon::Exclamation);
    // Dropped only after the message, whose text still needs the path.
    effects.ground.reset();
}

EffectsDialog::EffectsDialog(Platform &givenPlatform, const LetteringEffects &effects, QWidget *parent)
    : QDialog(parent), platform(givenPlatform), ground(effects.ground)
{
    setObjectName(QStringLiteral("effectsDialog"));
    setWindowTitle(tr("効果"));
    auto *layout = new QVBoxLayout(this);

    auto *gradients = named(new QGroupBox(tr("グラデーション"), this), QStringLiteral("gradientFrame"));
    auto *gradientGrid = new QGridLayout(gradients);
    // Slots count from 0 but object names from 1: slot 1 becomes gradientCheck_2 and sits in grid
    // row 0. Code that looks controls up by name depends on this shift.
    for (int slot = 1; slot < 5; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const QString number = QString::number(slot + 1);
        const std::optional<Gradient> &gradient = effects.gradients[index];
        gradientChecks[index] =
            named(new QCheckBox(slotNumber(slot), gradients), QStringLiteral("gradientCheck_") + number);
        gradientChecks[index]->setChecked(gradient.has_value());
        gradientColours[index] =
            named(new ColourButton(gradients), QStringLiteral("gradientColour_") + number);
        gradientColours[index]->setColour(gradient ? gradient->to : kDefaultSecondColour);
        gradientColours[index]->setAccessibleName(tr("%1 の二つ目の色").arg(slotNumber(slot)));
        gradientAngles[index] =
            spinBox(gradients, QStringLiteral("gradientAngle_") + number, kGradientAngleLimit,
                    gradient ? gradient->angle : kDefaultGradientAngle);
        gradientAngles[index]->setSuffix(QStringLiteral("°"));
        gradientAngles[index]->setAccessibleName(tr("%1 の角度").arg(slotNumber(slot)));
        gradientGrid->addWidget(gradientChecks[index], slot - 1, 0);
        gradientGrid->addWidget(gradientColours[index], slot - 1, 1);
        gradientGrid->addWidget(gradientAngles[index], slot - 1, 2);
        // index is captured by value because it is gone after this turn of the loop. The button is
        // looked up in the member array at the click.
        connect(gradientColours[index], &QPushButton::clicked, this,
                [this, index] { pickColour(gradientColours[index]); });
    }
    layout->addWidget(gradients);

    auto *soft = named(new QGroupBox(tr("ぼかし"), this), QStringLiteral("blurFrame"));
    auto *softGrid = new QGridLayout(soft);
    glowCheck = named(new QCheckBox(tr("光彩(&W)"), soft), QStringLiteral("glowCheck"));
    glowCheck->setChecked(effects.glow.has_value());
    glowRadius = spinBox(soft, QStringLiteral("glowRadius"), kBlurRadiusLimit,
                         effects.glow ? effects.glow->radius : kDefaultGlowRadius);
    glowRadius->setSuffix(QStringLiteral(" px"));
    glowColour = named(new ColourButton(soft), QStringLiteral("glowColour"));
    glowColour->setColour(effects.glow ? effects.glow->colour : kDefaultGlowColour);
    glowColour->setAccessibleName(tr("光彩の色"));
    connect(glowColour, &QPushButton::clicked, this, [this] { pickColour(glowColour); });
    auto *shadowLabel = new QLabel(tr("影のぼかし(&S):"), soft);
    softShadowRadius =
        spinBox(soft, QStringLiteral("softShadowRadius"), kBlurRadiusLimit, effects.softShadow);
    softShadowRadius->setSuffix(QStringLiteral(" px"));
    shadowLabel->setBuddy(softShadowRadius);
    softGrid->addWidget(glowCheck, 0, 0);
    softGrid->addWidget(glowColour, 0, 1);
    softGrid->addWidget(glowRadius, 0, 2);
    softGrid->addWidget(shadowLabel, 1, 0);
    softGrid->addWidget(softShadowRadius, 1, 2);
    layout->addWidget(soft);

    auto *groundFrame = named(new QGroupBox(tr("背景"), this), QStringLiteral("groundFrame"));
    auto *groundGrid = new QGridLayout(groundFrame);
    auto *choose =
        named(new QPushButton(tr("背景画像(&G)..."), groundFrame), QStringLiteral("groundPictureButton"));
    connect(choose, &QPushButton::clicked, this, [this] { chooseGroundPicture(); });
    auto *clear = named(new QPushButton(tr("外す(&N)"), groundFrame), QStringLiteral("groundClearButton"));
    // The fit and the keep mark stay in their controls, so a picture chosen next takes them over.
    connect(clear, &QPushButton::clicked, this, [this] {
        ground.reset();
        showGround();
        emit effectsEdited();
    });
    groundName = named(new QLabel(groundFrame), QStringLiteral("groundName"));
    groundFit = named(new QComboBox(groundFrame), QStringLiteral("groundFit"));
    // Each entry carries its enum value as data, and reading and selecting go by that data. The
    // entries can therefore be reordered or translated without changing what is stored.
    groundFit->addItem(tr("全体を覆う"), static_cast<int>(GroundFit::Cover));
    groundFit->addItem(tr("全体を収める"), static_cast<int>(GroundFit::Fit));
    groundFit->addItem(tr("並べる"), static_cast<int>(GroundFit::Tile));
    groundFit->setAccessibleName(tr("背景画像の置き方"));
    keepGround = named(new QCheckBox(tr("背景画像を設定ファイルに残す(&K)"), groundFrame),
                       QStringLiteral("keepGroundCheck"));
    // Without a ground the controls keep their initial state: the first entry, Cover, and no keep
    // mark.
    if (ground) {
        groundFit->setCurrentIndex(groundFit->findData(static_cast<int>(ground->fit)));
        keepGround->setChecked(ground->keepInSettings);
    }
    groundGrid->addWidget(choose, 0, 0);
    groundGrid->addWidget(clear, 0, 1);
    groundGrid->addWidget(groundName, 1, 0, 1, 2);
    groundGrid->addWidget(groundFit, 2, 0, 1, 2);
    groundGrid->addWidget(keepGround, 3, 0, 1, 2);
    layout->addWidget(groundFrame);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("effectsButtons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showGround();
    // Comes last for two reasons: findChildren sees only controls that already exist, and filling
    // them above must not be reported as edits.
    reportEdits();
}

// Connects check boxes and spin boxes by type, including those inside the group boxes, so a new
// one created in the constructor is covered without a line here. A further combo box or colour
// button has to be connected by hand.
void EffectsDialog::reportEdits()
{
    for (QCheckBox *check : findChildren<QCheckBox *>())
        connect(check, &QCheckBox::toggled, this, &EffectsDialog::effectsEdited);
    for (QSpinBox *box : findChildren<QSpinBox *>())
        connect(box, &QSpinBox::valueChanged, this, &EffectsDialog::effectsEdited);
    connect(groundFit, &QComboBox::currentIndexChanged, this, &EffectsDialog::effectsEdited);
}

// Starts from empty effects and adds what is switched on. An unticked gradient or glow is left out
// with its colour and numbers, though the controls still show them. The shadow has no check box
// and is copied as it stands.
LetteringEffects EffectsDialog::effects() const
{
    LetteringEffects chosen;
    for (std::size_t slot = 1; slot < 5; ++slot) {
        if (gradientChecks[slot]->isChecked())
            chosen.gradients[slot] = Gradient{gradientColours[slot]->colour(), gradientAngles[slot]->value()};
    }
    if (glowCheck->isChecked())
        chosen.glow = Glow{glowRadius->value(), glowColour->colour()};
    chosen.softShadow = softShadowRadius->value();
    if (ground) {
        // The member's fit and keep flag date from when the ground was set, so the controls'
        // present values replace them in the copy.
        chosen.ground = ground;
        chosen.ground->fit = static_cast<GroundFit>(groundFit->currentData().toInt());
        chosen.ground->keepInSettings = keepGround->isChecked();
    }
    return chosen;
}

// Asks for a file, reads it and only then replaces the ground. A cancel, a failed dialog or an
// unreadable picture returns early, so the earlier ground stays and no edit is reported.
void EffectsDialog::chooseGroundPicture()
{
    // The filter holds pairs of description and patterns split by "|": here one pair for pictures
    // and one for all files.
    const DialogOutcome outcome = platform.dialogs.showOpen(
        this, fileDialogRequest(
                  QString(),
                  tr("画像ファイル(*.png;*.jpg;*.bmp;…)|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp;*.tif;*.tiff;"
                     "*.rle;*.ico;*.cur;*.wmf;*.emf|すべてのファイル(*.*)|*.*"),
                  QString()));
    if (outcome.cancelled())
        return;
    if (outcome.status == DialogOutcome::Status::Failed) {
        platform.messages.show(this, outcome.description, groundPictureTitle(),
                               MessageBoxes::Icon::Exclamation);
        return;
    }
    const PictureLoadResult loaded = loadGroundPicture(outcome.path);
    if (!loaded.ok()) {
        platform.messages.show(
            this, QDir::toNativeSeparators(outcome.path) + QLatin1Char('\n') + loaded.error.text(),
            groundPictureTitle(), MessageBoxes::Icon::Exclamation);
        return;
    }
    GroundPicture chosen;
    chosen.image = loaded.image;
    // Stored as an absolute path, so it does not depend on the working directory when it is read
    // again later.
    chosen.path = QFileInfo(outcome.path).absoluteFilePath();
    chosen.fit = static_cast<GroundFit>(groundFit->currentData().toInt());
    chosen.keepInSettings = keepGround->isChecked();
    ground = chosen;
    showGround();
    // Neither the label nor the enabled states set by showGround send a signal that reportEdits
    // listens to, so the new ground is announced here.
    emit effectsEdited();
}

// Any outcome other than Ok, a failure included, leaves the colour alone without a message. An Ok
// reports an edit even if the same colour was picked again.
void EffectsDialog::pickColour(ColourButton *button)
{
    const DialogOutcome outcome = platform.dialogs.showColour(this, toQColor(button->colour()));
    if (outcome.status == DialogOutcome::Status::Ok) {
        button->setColour(fromQColor(outcome.colour));
        emit effectsEdited();
    }
}

// Must follow each change of ground, as nothing else updates the file name or the enabled state of
// the two options that belong to a picture.
void EffectsDialog::showGround()
{
    groundName->setText(ground ? QFileInfo(ground->path).fileName() : tr("(なし)"));
    groundFit->setEnabled(ground.has_value());
    keepGround->setEnabled(ground.has_value());
}

} // namespace glyfana

#pragma once

#include "core/render/effects.h"
#include "ui/platform/platform.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace glyfana {

class ColourButton;

// The effects dialog (効果): a gradient for each of colours ② to ⑤, the glow, type 4's soft
// shadow and the ground picture with its fit and whether a settings file keeps it. It edits a copy;
// the caller takes effects() when the dialog is accepted.
class EffectsDialog : public QDialog
{
    Q_OBJECT

public:
    EffectsDialog(Platform &platform, const LetteringEffects &effects, QWidget *parent = nullptr);

    // The effects as the controls hold them now.
    LetteringEffects effects() const;

    // The ground picture button's command: a picture file chosen and read, or a message why not.
    void chooseGroundPicture();

signals:
    // Any control changed: effects() holds something new, for a preview to follow.
    void effectsEdited();

private:
    void pickColour(ColourButton *button);
    void showGround();
    void reportEdits();

    Platform &platform;
    // By colour slot 1 (②) to 4 (⑤); index 0 is unused, colour ① being the ground.
    std::array<QCheckBox *, 5> gradientChecks{};
    std::array<ColourButton *, 5> gradientColours{};
    std::array<QSpinBox *, 5> gradientAngles{};
    QCheckBox *glowCheck = nullptr;
    QSpinBox *glowRadius = nullptr;
    ColourButton *glowColour = nullptr;
    QSpinBox *softShadowRadius = nullptr;
    QLabel *groundName = nullptr;
    QComboBox *groundFit = nullptr;
    QCheckBox *keepGround = nullptr;
    std::optional<GroundPicture> ground;
};

// The title of the messages about a ground picture that cannot be read.
QString groundPictureTitle();

// Reads the picture a ground names by its path when it has none yet (a settings file names only
// the path). A picture that cannot be read is reported and the ground dropped; the other effects stay.
void readGroundPictureOf(LetteringEffects &effects, QWidget *parent, Platform &platform);

} // namespace glyfana

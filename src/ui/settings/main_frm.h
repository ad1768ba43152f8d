#pragma once

#include "core/render/colour.h"
#include "core/render/legend.h"
#include "core/render/preview.h"
#include "core/render/text_raster_cache.h"
#include "ui/common/settings_access.h"
#include "ui/platform/platform.h"
#include "ui/settings/window_design.h"

#include <QList>
#include <QMdiSubWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSlider;
class QToolBar;
class QUndoStack;

namespace glyfana {

class ColourButton;
class EffectsDialog;
class PictureView;
class RecentFiles;

// The settings window. Its controls are the only store of the design: everything that needs the
// design reads them, everything that changes it sets them, and setting a control from code runs
// its handler at once, as a user's change would.
class MainFrm : public QMdiSubWindow, public SettingsAccess
{
    Q_OBJECT

public:
    static constexpr int kDecorationTypes = 6;

    explicit MainFrm(Platform &platform, QWidget *parent = nullptr);

    // The controls, by their names in the window's design. They are the only store of the design:
    // whatever needs it reads them, whatever changes it sets them.
    // Text1(0): the text to draw (文字列), any length; Ctrl+Enter there runs the create command.
    QLineEdit *Text1(int index = 0) const;
    // Combo1: the face, one entry per installed family (no typing).
    QComboBox *Combo1() const { return combo1; }
    // Text2(0..2): number boxes mirroring Slider1(0..2) — size, width, angle — checked when
    // confirmed (Enter or leaving the box); a value the slider cannot take is replaced by its own.
    QLineEdit *Text2(int index) const;
    // Slider1(0): size, 10–100 points; Slider1(1): width, 10–300 %; Slider1(2): angle, 0–360°.
    QSlider *Slider1(int index) const;
    // Check1(0..4): bold, italic, underline, strike-out, vertical writing.
    QCheckBox *Check1(int index) const;
    // Slider2(0): outline width Bordering, 1–10 px; Slider2(1): Solid, 0–20 px — the extrusion
    // depth per 100 points of size (type 0) or the shadow's offset (type 4).
    QSlider *Slider2(int index) const;
    // Option1(0..5): the decoration type 0–5 (立体縁取り … ノーマル); the one set is the type.
    QRadioButton *Option1(int index) const;
    // Command1(0..4): colours ① to ⑤ as the buttons' own colours; a click opens the colour dialog.
    ColourButton *Command1(int index) const;
    // Label2(0..4): the slot numbers ① to ⑤ beside the colour buttons, coloured by the legend.
    QLabel *Label2(int index) const;
    // Label3(0): names Slider2(0) ("縁取り(&R):"); Label3(1): names Slider2(1), its caption set
    // by the type ("立体幅(&L)" for the extrusion, "影位置(&L)" for the shadow).
    QLabel *Label3(int index) const;
    // Picture1: the preview of the sample "あA" in the current design.
    PictureView *Picture1() const { return picture1; }
    // Picture2: the colour legend — which slot paints which part.
    PictureView *Picture2() const { return picture2; }
    // Picture3: the out-of-sight scratch picture image windows copy their picture into to save it.
    PictureView *Picture3() const { return picture3; }
    // Toolbar1: open (settings file or picture), save settings, create.
    QToolBar *Toolbar1() const { return toolbar1; }

    // The menus the frame shows while this window is active: ファイル, 編集, 実行, ヘルプ.
    const QList<QMenu *> &menus() const { return windowMenus; }

    // Colours ① to ⑤ by slot 0 to 4, as the colour buttons hold them.
    ColourSet colours() const;
    void setColour(int slot, Colour colour);

    // Redraws the preview box, and the colour legend with the labels beside the colour buttons.
    void DrawPreview();
    void DrawLegend();
    // Selecting decoration type index: its colour preset, the controls it uses, both redraws.
    // Any other index only redraws.
    void Option1_Click(int index);
    // Puts the default design into the controls; the text and the decoration type stay.
    void MNU_R_D_Click();
    // Button 1 opens, 2 saves the settings, 4 creates; the gap (3) and others do nothing.
    void Toolbar1_ButtonClick(int index);

    // Appends the face names to the font list, in the order given, selecting none of them anew.
    void addFontNames(const QStringList &faces);

    // 丸い縁取り(&U): outlines grown by a disc. Part of the design, cleared by the defaults.
    bool roundOutlines() const;
    void setRoundOutlines(bool rounded);

    // 効果(&E)...: gradients, glow, soft shadow and the ground picture. Part of the design, held
    // here as no control holds them; setting them redraws preview and legend as one design step.
    const LetteringEffects &effects() const { return designEffects; }
    void setEffects(const LetteringEffects &effects);
    // Opens the effects dialog, the preview and legend following its controls while it is open,
    // and takes its effects when it is accepted.
    void showEffectsDialog();
    // Runs the dialog modally and says whether it was accepted; tests set their own.
    std::function<bool(EffectsDialog &)> runEffectsDialog;

    // The design as the controls hold it now, and setting all of it as reading a settings file
    // does (the type before the colours), with one redraw of preview and legend.
    WindowDesign windowDesign() const;
    void restoreDesign(const WindowDesign &design);
    // Every finished change of the design is one step that 元に戻す undoes. Forgetting the steps
    // makes the design as it stands the start of the history.
    QUndoStack *undoStack() const { return designSteps; }
    void clearUndoHistory();

    // The list behind 最近使ったファイル(&R); without one the submenu stays empty and nothing is
    // recorded. Not owned.
    void setRecentFiles(RecentFiles *files);
    RecentFiles *recentFiles() const { return recent; }
    void recordRecentFile(const QString &path);

    // While a batch is open, preview redraws are held back; whoever opens one changes the
    // controls, closes it and calls DrawPreview once. Batches nest.
    void beginPreviewBatch();
    void endPreviewBatch();

    // The commands other windows carry out; one that is not set does nothing.
    std::function<void()> onOpenImageCommand;    // MNU_F_I
    std::function<void()> onOpenSettingsCommand; // MNU_F_O
    std::function<void()> onSaveSettingsCommand; // MNU_F_S, toolbar button 2
    std::function<void()> onCreateCommand;       // MNU_R_M, toolbar button 4
    std::function<void()> onAboutCommand;        // MNU_H_A
    std::function<void()> onToolbarOpenCommand;  // toolbar button 1
    // An entry of 最近使ったファイル that still exists, opened as the toolbar's open command opens
    // the file it chose.
    std::function<void(const QString &path)> onOpenRecentFile;

    ImageDesign imageDesign() const override;
    int decorationType() const override;
    QImage &scratchPicture() override;
    void setScratchPictureSize(QSize pixels) override;

signals:
    void previewDrawn();
    void legendDrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildFontFrame(QWidget *form);
    void buildWidthFrame(QWidget *form);
    void buildTypeFrame(QWidget *form);
    void buildColourFrame(QWidget *form);
    void buildMenus();
    void buildEditMenu();
    void buildEffectsMenuItem(QMenu *run);
    void fillRecentFilesMenu();
    void openRecentFile(const QString &path);
    void buildToolbar(QWidget *form);
    void chainTabOrder();
    void connectControls();
    void load();

    PreviewInputs previewInputs() const;
    LegendInputs legendInputs() const;
    void drawPreviewFrom(const PreviewInputs &inputs);
    void drawLegendFrom(const LegendInputs &inputs);
    // Held pictures are shown again only while everything they were drawn from stays the same.
    void refreshPreviewBeforePaint();
    void refreshLegendBeforePaint();

    void commitDesignStep();
    // Held by the mouse, on its thumb or on its groove: the changes are not finished yet.
    bool sliderHeld(const QSlider *slider) const;

    void numberBoxCheck(int index);
    void colourButtonClick(int index);
    void runCommand(const std::function<void()> &command);
    void exitProgram();

    Platform &platform;
    QWidget *form = nullptr;
    QLineEdit *text1 = nullptr;
    QComboBox *combo1 = nullptr;
    std::array<QLineEdit *, 3> text2{};
    std::array<QSlider *, 3> slider1{};
    std::array<QCheckBox *, 5> check1{};
    std::array<QSlider *, 2> slider2{};
    std::array<QLabel *, 2> label3{};
    std::array<QRadioButton *, kDecorationTypes> option1{};
    std::array<ColourButton *, 5> command1{};
    std::array<QLabel *, 5> label2{};
    PictureView *picture1 = nullptr;
    PictureView *picture2 = nullptr;
    PictureView *picture3 = nullptr;
    QToolBar *toolbar1 = nullptr;
    QList<QMenu *> windowMenus;
    // 実行 → "丸い縁取り(&U)": the design's Rounded, outlines grown by a disc.
    QAction *roundOutlinesAction = nullptr;
    // 実行 → "効果(&E)...": the effects dialog.
    QAction *effectsAction = nullptr;
    LetteringEffects designEffects;
    // While the effects dialog is open, what its controls hold, shown by preview and legend.
    std::optional<LetteringEffects> effectsBeingEdited;
    const LetteringEffects &shownEffects() const
    {
        return effectsBeingEdited ? *effectsBeingEdited : designEffects;
    }
    // ファイル → "最近使ったファイル(&R)": the eight files last used, then "一覧を消去(&C)".
    QMenu *recentFilesMenu = nullptr;
    int previewBatchDepth = 0;

    template <typename Inputs> struct DrawnFrom
    {
        Inputs inputs;
        QSize size;
        qreal ratio = 1; // the screen's device pixel ratio
    };
    std::optional<DrawnFrom<PreviewInputs>> previewDrawnFrom;
    // The sample's raster, kept while slider steps leave the font and the sample as they are.
    TextRasterCache previewRaster;
    std::optional<DrawnFrom<LegendInputs>> legendDrawnFrom;

    QUndoStack *designSteps = nullptr;
    WindowDesign committedDesign;
    bool restoringDesign = false;
    const QSlider *pressedSlider = nullptr;
    RecentFiles *recent = nullptr;
};

} // namespace glyfana

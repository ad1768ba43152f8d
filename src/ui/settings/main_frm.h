#pragma once

#include "core/design/design.h"
#include "core/render/colour.h"
#include "core/render/legend.h"
#include "core/render/preview.h"
#include "core/render/text_raster_cache.h"
#include "ui/common/settings_access.h"
#include "ui/common/shortcuts.h"
#include "ui/platform/platform.h"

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

    // The controls, named by what they hold (docs/DESIGN.md links them to the window's design).
    // They are the only store of the design: whatever needs it reads them, whatever changes it
    // sets them.
    // The text to draw (文字列), any length; Ctrl+Enter there runs the create command.
    QLineEdit *textBox() const { return textEdit; }
    // The face, one entry per installed family (no typing).
    QComboBox *faceList() const { return faceCombo; }
    // The font group's sliders by FontMeasure: size 10–100 points, width 10–300 %, angle 0–360°;
    // and the number boxes mirroring them, checked when confirmed (Enter or leaving the box), a
    // value the slider cannot take replaced by its own.
    enum FontMeasure
    {
        SizeMeasure,
        WidthMeasure,
        AngleMeasure,
        kFontMeasures
    };
    QSlider *fontSlider(int measure) const;
    QLineEdit *fontNumberBox(int measure) const;
    QSlider *sizeSlider() const { return fontSlider(SizeMeasure); }
    QSlider *widthSlider() const { return fontSlider(WidthMeasure); }
    QSlider *angleSlider() const { return fontSlider(AngleMeasure); }
    QLineEdit *sizeBox() const { return fontNumberBox(SizeMeasure); }
    QLineEdit *widthBox() const { return fontNumberBox(WidthMeasure); }
    QLineEdit *angleBox() const { return fontNumberBox(AngleMeasure); }
    // The style checks by FontStyle: bold, italic, underline, strike-out, vertical writing.
    QCheckBox *styleCheck(int style) const;
    QCheckBox *boldCheck() const { return styleCheck(0); }
    QCheckBox *italicCheck() const { return styleCheck(1); }
    QCheckBox *verticalCheck() const { return styleCheck(4); }
    // The outline width Bordering, 1–10 px, and Solid, 0–20 px: the extrusion depth per 100
    // points of size (type 0) or the shadow's offset (type 4); with the labels naming them, the
    // depth's caption set by the type ("立体幅(&L)" for the extrusion, "影位置(&L)" for the shadow).
    QSlider *outlineWidthSlider() const { return strokeSliders[0]; }
    QSlider *depthSlider() const { return strokeSliders[1]; }
    QLabel *outlineWidthLabel() const { return strokeLabels[0]; }
    QLabel *depthLabel() const { return strokeLabels[1]; }
    // The decoration type 0–5 (立体縁取り … ノーマル); the one set is the type.
    QRadioButton *typeButton(int type) const;
    // Colours ① to ⑤ by slot as the buttons' own colours; a click opens the colour dialog.
    ColourButton *colourButton(int slot) const;
    // The slot numbers ① to ⑤ beside the colour buttons, coloured by the legend.
    QLabel *slotLabel(int slot) const;
    // The preview of the sample "あA" in the current design.
    PictureView *previewView() const { return previewBox; }
    // The colour legend: which slot paints which part.
    PictureView *legendView() const { return legendBox; }
    // The out-of-sight scratch picture image windows copy their picture into to save it.
    PictureView *scratchView() const { return scratchBox; }
    // Open (settings file or picture), save settings, a gap, create.
    QToolBar *toolbar() const { return settingsToolbar; }
    // The toolbar's buttons, numbered by their place (the gap is the third).
    enum class ToolbarButton
    {
        Open = 1,
        SaveSettings = 2,
        Create = 4
    };

    // The menu items that take a key.
    SettingsWindowCommands keyedCommands() const
    {
        return {openSettingsAction, saveSettingsAction, exitAction, createAction};
    }

    // The menus the frame shows while this window is active: ファイル, 編集, 実行, ヘルプ.
    const QList<QMenu *> &menus() const { return windowMenus; }

    // Colours ① to ⑤ by slot 0 to 4, as the colour buttons hold them.
    ColourSet colours() const;
    void setColour(int slot, Colour colour);

    // Redraws the preview box, and the colour legend with the labels beside the colour buttons.
    void redrawPreview();
    void redrawLegend();
    // Selecting decoration type index: its colour preset, the controls it uses, both redraws.
    // Any other index only redraws.
    void selectDecorationType(int index);
    // Puts the default design into the controls; the text and the decoration type stay.
    void restoreDefaults();
    void toolbarButtonClicked(ToolbarButton button);

    // Appends the face names to the font list, in the order given, selecting none of them anew.
    void addFontNames(const QStringList &faces);
    // The font list's entries in their order.
    QStringList faceNames() const;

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

    // The design as the controls hold it now (everything but the text); one step of the undo
    // history is a pair of these.
    Design design() const;
    // Sets the controls to the design, the type before the colours, as the user's own changes
    // would: a number box keeps what the user typed unless its slider moves. Whoever calls it opens
    // a preview batch around it.
    void setDesign(const Design &design);
    // Sets all of the design as an undo step does, the number boxes showing their sliders, with
    // one redraw of preview and legend, and no step of its own.
    void restoreDesign(const Design &design);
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
    // controls, closes it and calls redrawPreview once. Batches nest.
    void beginPreviewBatch();
    void endPreviewBatch();

    // The commands other windows carry out; one that is not set does nothing.
    std::function<void()> onOpenImageCommand;    // イメージファイルを開く
    std::function<void()> onOpenSettingsCommand; // 設定ファイルを開く
    std::function<void()> onSaveSettingsCommand; // Toolbar button 2
    std::function<void()> onCreateCommand;       // Toolbar button 4
    std::function<void()> onAboutCommand;        // バージョン情報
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
    QGroupBox *buildWidthFrame(QWidget *form);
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

    void putDesign(const Design &design, bool typedNumbersGiveWay);
    void commitDesignStep();
    // Held by the mouse, on its thumb or on its groove: the changes are not finished yet.
    bool sliderHeld(const QSlider *slider) const;

    void numberBoxCheck(int index);
    void colourButtonClick(int index);
    void runCommand(const std::function<void()> &command);
    void exitProgram();

    Platform &platform;
    QWidget *form = nullptr;
    QLineEdit *textEdit = nullptr;
    QComboBox *faceCombo = nullptr;
    std::array<QLineEdit *, kFontMeasures> fontNumberBoxes{};
    std::array<QSlider *, kFontMeasures> fontSliders{};
    std::array<QCheckBox *, 5> styleChecks{};
    std::array<QSlider *, 2> strokeSliders{};
    std::array<QLabel *, 2> strokeLabels{};
    std::array<QRadioButton *, kDecorationTypes> typeButtons{};
    std::array<ColourButton *, 5> colourButtons{};
    std::array<QLabel *, 5> slotLabels{};
    PictureView *previewBox = nullptr;
    PictureView *legendBox = nullptr;
    PictureView *scratchBox = nullptr;
    QToolBar *settingsToolbar = nullptr;
    QList<QMenu *> windowMenus;
    // The menu items, by the commands they run.
    QAction *openImageAction = nullptr;
    QAction *openSettingsAction = nullptr;
    QAction *saveSettingsAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *createAction = nullptr;
    QAction *restoreDefaultsAction = nullptr;
    QAction *aboutAction = nullptr;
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
    Design committedDesign;
    bool restoringDesign = false;
    const QSlider *pressedSlider = nullptr;
    RecentFiles *recent = nullptr;
};

} // namespace glyfana

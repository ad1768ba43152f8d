#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace glyfana {

class LinkLauncher;
class MessageBoxes;

// The About box: the program's name and version, a notice line and two links (a web page and a
// mail address) that highlight under the pointer and open on a click. It lives from its opening
// to its closing and builds its look anew each time.
class AboutFrm : public QDialog
{
    Q_OBJECT

public:
    // Opens the box centred on the screen, or brings the open one forward. It is a window of its
    // own (no parent) and deletes itself when closed.
    static AboutFrm *showAbout(LinkLauncher &links, MessageBoxes &messages);
    // Whether a box is loaded (opened and not yet closed).
    static bool isOpen();

    // The index (0 or 1) of the highlighted link label, or -1 when none is.
    int hotLink() const { return highlightedLink; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    AboutFrm(LinkLauncher &links, MessageBoxes &messages);
    ~AboutFrm() override;

    void createControls();
    void load();
    QLabel *reliefCopy(QLabel *label, int offsetTwips, const QString &name);
    void showLinkLook(int index, bool highlighted);
    void pointAtLink(int index);
    void clickLink(int index);

    LinkLauncher &links;
    MessageBoxes &messages;
    QLabel *iconLabel = nullptr;
    // The name and the version: each the light original and the copy drawn over it.
    std::array<QLabel *, 2> titleLabels{};
    std::array<QLabel *, 2> versionLabels{};
    QLabel *noticeLabel = nullptr;
    // The web page and the mail address.
    std::array<QLabel *, 2> linkLabels{};
    QPushButton *okButton = nullptr;
    int highlightedLink = -1;
    bool jumping = false;
    // A close asked for while the opener's error box ran, carried out once the box has ended.
    bool closeWhenJumped = false;
};

} // namespace glyfana

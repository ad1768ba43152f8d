#pragma once

#include "ui/app/interface_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QToolBar>
#include <QTranslator>
#include <QWidget>
#include <QWidgetAction>

#include <map>
#include <vector>

namespace glyfana::testing {

// The program's English translation, installed for as long as this lives, as start-up installs it
// for an English locale. Windows made meanwhile speak English.
class EnglishInterface
{
public:
    EnglishInterface()
        : loaded(translator.load(interfaceTranslationFile(InterfaceLanguage::English)) &&
                 QCoreApplication::installTranslator(&translator))
    {
    }
    ~EnglishInterface() { QCoreApplication::removeTranslator(&translator); }
    EnglishInterface(const EnglishInterface &) = delete;
    EnglishInterface &operator=(const EnglishInterface &) = delete;

    QTranslator translator;
    const bool loaded;
};

// Kana, kanji, the ideographic punctuation and the full- and half-width forms.
inline bool holdsJapanese(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// The key Alt reaches a caption by ("&File" → 'F'), or a null character when it has none.
inline QChar accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// One text the user meets, with where it was found.
struct ShownText
{
    QString where;
    QString text;
};

inline QString describe(const QObject &object, const char *what)
{
    return QStringLiteral("%1 of %2 \"%3\"")
        .arg(QLatin1String(what), QLatin1String(object.metaObject()->className()), object.objectName());
}

inline void collectActionTexts(const QAction &action, std::vector<ShownText> &texts)
{
    // A widget in a toolbar shows itself, not a caption; a hidden entry shows nothing.
    if (action.isSeparator() || !action.isVisible() || qobject_cast<const QWidgetAction *>(&action))
        return;
    texts.push_back({describe(action, "text"), action.text()});
    if (!action.toolTip().isEmpty())
        texts.push_back({describe(action, "tooltip"), action.toolTip()});
    if (const QMenu *menu = action.menu()) {
        for (const QAction *item : menu->actions())
            collectActionTexts(*item, texts);
    }
}

// Every caption, title, tooltip and accessible name of a window, its controls and their menus.
inline std::vector<ShownText> shownTexts(const QWidget &window)
{
    std::vector<ShownText> texts;
    std::vector<const QWidget *> widgets{&window};
    for (const QWidget *child : window.findChildren<QWidget *>()) {
        // Qt's own parts (a toolbar's overflow button) speak Qt's translation, not ours.
        if (!qobject_cast<const QMenu *>(child) && !child->objectName().startsWith(QStringLiteral("qt_")))
            widgets.push_back(child);
    }
    for (const QWidget *widget : widgets) {
        if (widget->isWindow())
            texts.push_back({describe(*widget, "title"), widget->windowTitle()});
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->pixmap().isNull())
            texts.push_back({describe(*widget, "text"), label->text()});
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
            button && !button->text().isEmpty())
            texts.push_back({describe(*widget, "text"), button->text()});
        if (const auto *group = qobject_cast<const QGroupBox *>(widget); group && !group->title().isEmpty())
            texts.push_back({describe(*widget, "title"), group->title()});
        if (!widget->toolTip().isEmpty())
            texts.push_back({describe(*widget, "tooltip"), widget->toolTip()});
        if (!widget->accessibleName().isEmpty())
            texts.push_back({describe(*widget, "accessible name"), widget->accessibleName()});
        // A bare action without a menu or toolbar is a key binding: it shows nothing.
        const bool toolbar = qobject_cast<const QToolBar *>(widget) != nullptr;
        for (const QAction *action : widget->actions()) {
            if (toolbar || action->menu())
                collectActionTexts(*action, texts);
        }
    }
    return texts;
}

// Captions that share an access key, each group keyed by the key.
inline std::map<QChar, QStringList> sharedAccessKeys(const QStringList &captions)
{
    std::map<QChar, QStringList> byKey;
    for (const QString &caption : captions) {
        if (const QChar key = accessKey(caption); !key.isNull())
            byKey[key] << caption;
    }
    std::map<QChar, QStringList> shared;
    for (const auto &[key, group] : byKey) {
        if (group.size() > 1)
            shared[key] = group;
    }
    return shared;
}

// The captions of a window's shown labels and buttons, which Alt reaches along with the menu titles.
inline QStringList controlCaptions(const QWidget &window)
{
    QStringList captions;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            captions << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            captions << button->text();
    }
    return captions;
}

// The captions of a menu's own items, without those of its submenus.
inline QStringList itemCaptions(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            captions << action->text();
    }
    return captions;
}

// How a window's captions fit its fixed layout: the controls whose caption needs more room than
// they have, those that stick out of the control holding them, and the pairs of sibling controls
// that overlap. Hidden controls and Qt's own parts are left out.
struct LayoutFit
{
    QStringList cut;
    QStringList outside;
    QStringList overlapping;
};

inline LayoutFit layoutFit(const QWidget &window)
{
    LayoutFit fit;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (widget->isWindow() || widget->isHidden() || widget->objectName().isEmpty() ||
            widget->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        const auto *label = qobject_cast<const QLabel *>(widget);
        const auto *button = qobject_cast<const QAbstractButton *>(widget);
        const bool captioned = (label && !label->text().isEmpty()) || (button && !button->text().isEmpty());
        if (captioned && widget->sizeHint().width() > widget->width())
            fit.cut << widget->objectName();
        const QWidget *parent = widget->parentWidget();
        if (parent && !parent->rect().contains(widget->geometry()))
            fit.outside << widget->objectName();
        if (!parent)
            continue;
        for (const QObject *other : parent->children()) {
            const auto *sibling = qobject_cast<const QWidget *>(other);
            if (!sibling || sibling == widget || sibling->isHidden() || sibling->objectName().isEmpty() ||
                sibling->objectName() <= widget->objectName())
                continue;
            if (widget->geometry().intersects(sibling->geometry()))
                fit.overlapping << widget->objectName() + QLatin1Char('/') + sibling->objectName();
        }
    }
    fit.cut.sort();
    fit.outside.sort();
    fit.overlapping.sort();
    return fit;
}

} // namespace glyfana::testing

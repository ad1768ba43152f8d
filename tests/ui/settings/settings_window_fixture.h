#pragma once

#include "core/text/face_names.h"
#include "core/text/qstring_printer.h"
#include "ui/app/mdi_frm.h"
#include "ui/platform/scripted_platform.h"
#include "ui/settings/main_frm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSlider>
#include <QString>

#include <memory>
#include <string>

namespace glyfana::testing {

// A frame with the settings window in it, started as the program starts, on scripted dialogs.
class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installFaceSubstitutions();
        frame = std::make_unique<MDIFrm>();
        frame->show();
        settings = new MainFrm(platform);
        frame->addChildWindow(settings);
        settings->addFontNames(screenFontFamilies());
        settings->restoreDefaults();
        QObject::connect(settings, &MainFrm::previewDrawn, [this] { redraws += 'P'; });
        QObject::connect(settings, &MainFrm::legendDrawn, [this] { redraws += 'L'; });
    }

    // The box loses the focus as when the user moves on to another control.
    void leaveBox(int index, const QString &text, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QLineEdit *box = settings->fontNumberBox(index);
        box->setText(text);
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box, &focusOut);
    }

    template <typename Widget> Widget *named(const QString &objectName) const
    {
        return settings->findChild<Widget *>(objectName);
    }

    ScriptedDialogs dialogs;
    RecordingMessageBoxes messages;
    ScriptedLinkLauncher links;
    Platform platform{dialogs, messages, links};
    std::unique_ptr<MDIFrm> frame;
    MainFrm *settings = nullptr;
    // "P" for every preview drawn, "L" for every legend, in order.
    std::string redraws;
};

} // namespace glyfana::testing

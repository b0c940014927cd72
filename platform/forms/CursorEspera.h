#pragma once
// The hourglass for the length of a scope: an override cursor taken back on every way out.

#include <QCursor>
#include <QGuiApplication>

namespace kdv::ui {

class CursorEspera {
public:
    CursorEspera() : m_ativo(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (m_ativo)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CursorEspera() {
        if (m_ativo)
            QGuiApplication::restoreOverrideCursor();
    }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;

private:
    bool m_ativo;
};

}  // namespace kdv::ui

#include "maps/web/LogUtilizacaoMapa.h"

#include <QEvent>
#include <QWidget>

#include "core/lib/AppIdentity.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UGravaLog.h"
#include "core/lib/ULogOperacao.h"
#include "core/lib/USessao.h"

namespace kdv::maps {

LogUtilizacaoMapa::LogUtilizacaoMapa(QWidget* janela, QualMapa mapa)
    : QObject(janela), janela_(janela), mapa_(mapa) {
    janela_->installEventFilter(this);
}

LogUtilizacaoMapa::~LogUtilizacaoMapa() {
    // The window is going: no box any more, the failure goes to the log file.
    try {
        Fecha();
    } catch (const std::exception& e) {
        try {
            GravaLogArquivo(QStringLiteral("LogUtilizacaoMapa.log"),
                            QStringLiteral("Fechamento do uso do mapa"), MensagemDoErro(e));
        } catch (...) {
        }
    }
}

void LogUtilizacaoMapa::Abre() {
    id_ = -1;
    bool ok = false;
    const int cdOp = CodigoUsuario().toString().trimmed().toInt(&ok);
    id_ = lib::GravaLogUtilizacaoMapa(1, int(mapa_), -1, ok ? cdOp : -1,
                                      AppIdentity::instance().exeFileName(), janela_->objectName());
}

void LogUtilizacaoMapa::Fecha() {
    if (id_ <= 0)
        return;
    const int id = id_;
    id_ = -1;
    lib::GravaLogUtilizacaoMapa(2, int(mapa_), id, -1, QString(), QString());
}

bool LogUtilizacaoMapa::eventFilter(QObject* watched, QEvent* event) {
    // Minimising and restoring by the window system are no new use of the map.
    if (watched == janela_ && !event->spontaneous() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        try {
            // A window shown again without being hidden (taken into an MDI area) is the same use.
            if (event->type() == QEvent::Show) {
                if (id_ <= 0)
                    Abre();
            } else
                Fecha();
        } catch (const std::exception& e) {
            MostraErroBanco(e);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kdv::maps

#pragma once
// Who did what: the audit rows of the register windows (log_tarv), the access log of the
// module (LogAcessoOp) and the map-usage log.

#include <QString>

namespace kdv::lib {

// Writes the audit row through ExecuteSQL on "db" (errors logged and shown); false when it
// could not be written.
bool GravaLogOperacao(const QString& nomeTela, const QString& dump1, const QString& dump2,
                      const QString& usuarioWindows, const QString& ipEstacao,
                      const QString& operacao, int cdOp);

// One access row: 0 when the main window is shown, 1 when it closes. Never reports a failure.
void GravaLogAcessoOp(const QString& nomeExecutavel, int cdOp, int tipoAcesso);

// Opens (acao 1) or closes (anything else) a map-usage row; answers the row's identifier, 0 when
// the procedure answers none. qualMapa 0 sends NULL, 1 sends 1, anything else 2.
int GravaLogUtilizacaoMapa(int acao, int qualMapa, int idAbertura, int cdOp, const QString& modulo,
                           const QString& tela);

}  // namespace kdv::lib

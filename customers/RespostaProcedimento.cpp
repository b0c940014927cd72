/*
 * Turns the rows a writing procedure returns into one result (leResposta) and shows that result to
 * the user (mostraResposta), whose answer tells the caller whether to go on.
 */
#include "customers/RespostaProcedimento.h"

#include "platform/base/MessageService.h"

namespace kdv::customers {

RespostaProcedimento leResposta(data::DataSet& ds) {
    RespostaProcedimento r;
    // A closed or empty data set keeps the default SemLinha, for which mostraResposta shows the
    // caller's falha.
    if (!ds.isActive() || ds.isEmpty())
        return r;
    QStringList textos;
    ds.first();
    while (!ds.eof()) {
        textos << ds.fieldByName(QStringLiteral("dsErro")).asString();
        ds.next();
    }
    ds.first();
    r.texto = textos.join(QLatin1Char('\n'));
    // With several rows cdErro is not read and stays 0, so callers must judge by tipo: rows with
    // codes 5 and 7 give Varias with cdErro 0.
    if (textos.size() > 1) {
        r.tipo = RespostaProcedimento::Tipo::Varias;
        return r;
    }
    // Read after the return to the first row, because the loop left the cursor past the end.
    r.cdErro = ds.fieldByName(QStringLiteral("cdErro")).asInteger();
    r.tipo =
        r.cdErro == 0 ? RespostaProcedimento::Tipo::Sucesso : RespostaProcedimento::Tipo::Recusa;
    return r;
}

bool mostraResposta(const RespostaProcedimento& r, const QString& falha,
                    const QString& tituloSucesso) {
    const QString atencao = QStringLiteral("Atenção");
    switch (r.tipo) {
        case RespostaProcedimento::Tipo::SemLinha:
            ui::showMessage(ui::MsgIcon::Warning, atencao, falha);
            return false;
        case RespostaProcedimento::Tipo::Sucesso:
            ui::showMessage(ui::MsgIcon::Information, tituloSucesso, r.texto);
            return true;
        case RespostaProcedimento::Tipo::Recusa:
        case RespostaProcedimento::Tipo::Varias:
            ui::showMessage(ui::MsgIcon::Warning, atencao, r.texto);
            return false;
    }
    return false;
}

}  // namespace kdv::customers

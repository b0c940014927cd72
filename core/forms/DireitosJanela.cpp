/*
 * Turns the operator's rights into the state of a register window. AplicaDireitos looks each right
 * up by the module's family, stores the answers in the window's Permite flags, and sets buttons
 * and edits from them. The guard on the main query reads those same flags, so edits started
 * without a button are held to them too.
 */
#include "core/forms/DireitosJanela.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/forms/UCadBaseM1.h"
#include "core/lib/UDireitosAcesso.h"

namespace kdv::forms {

namespace {

const char* const kGuarda = "guardaDireitos";

// The module's family: its first two digits (301 belongs to 30).
int familia(int codModulo) {
    // Division stops below 100: 301 and 300 give 30, 200 gives 20, and 20 stays as it is.
    while (codModulo >= 100)
        codModulo /= 10;
    return codModulo;
}

// Once per window: the main query refuses edits and new records the rights do not allow.
void guardaQuery(TfrmCadBaseM1& janela) {
    // The named child marks a query already guarded, so applying the rights again does not connect
    // the handlers twice.
    if (janela.QueryPri->findChild<QObject*>(QLatin1String(kGuarda), Qt::FindDirectChildrenOnly))
        return;
    auto* guarda = new QObject(janela.QueryPri);
    guarda->setObjectName(QLatin1String(kGuarda));
    // The flags are read when the event fires, so a later AplicaDireitos takes effect without
    // reconnecting.
    QObject::connect(janela.QueryPri, &data::DataSet::beforeEdit, guarda, [&janela] {
        if (!janela.PermiteAlterar)
            throw data::Abort();
    });
    // A new record needs the save right as well, since it could not be edited or posted without
    // it.
    QObject::connect(janela.QueryPri, &data::DataSet::beforeInsert, guarda, [&janela] {
        if (!janela.PermiteIncluir || !janela.PermiteAlterar)
            throw data::Abort();
    });
}

}  // namespace

QString CodigoDireito(const char* modulo20, const char* modulo30, int codModulo) {
    switch (familia(codModulo)) {
        case 20:
            return QString::fromLatin1(modulo20);
        case 30:
            return QString::fromLatin1(modulo30);
        default:
            return {};
    }
}

bool PossuiCodigo(const QString& codigo) {
    return !codigo.isEmpty() && PossuiDireitoAcesso(codigo);
}

void AplicaDireitos(TfrmCadBaseM1& janela, std::span<const DireitoJanela> direitos, int codModulo) {
    const auto tem = [&](Permissao p) { return PossuiDireito(direitos, p, codModulo); };
    janela.PermiteAlterar = tem(Permissao::Salvar);
    janela.PermiteIncluir = tem(Permissao::Novo);
    janela.PermiteExcluir = tem(Permissao::Excluir);
    janela.PermitePesquisar = tem(Permissao::Pesquisar);
    janela.PermiteImprimir = tem(Permissao::Imprimir);
    janela.pbSalva->setVisible(janela.PermiteAlterar);
    janela.pbNovo->setVisible(janela.PermiteIncluir);
    janela.pbExclui->setVisible(janela.PermiteExcluir);
    janela.pbPesquisa->setVisible(janela.PermitePesquisar);
    // The search goes through nested children of Panel1; edits outside that panel keep their
    // state.
    for (auto* edit : janela.Panel1->findChildren<QLineEdit*>())
        edit->setReadOnly(!janela.PermiteAlterar);
    guardaQuery(janela);
}

}  // namespace kdv::forms

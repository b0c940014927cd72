// What the customer's three alert-rule windows share: their include and delete commands, the
// keys the database generates, read back after each save, and the customer's alerts list.

#include <QKeySequence>
#include <QPushButton>

#include "customers/SubCadastrosCliente.h"

using kdv::db::Params;

// The base constructor has to run first: it creates pbMais and pbMenos, which the two actions made
// here press.
TfrmCadRegraAlertaCli::TfrmCadRegraAlertaCli(QWidget* owner,
                                             kdv::customers::DescricaoSubCliente descricao,
                                             const char* acaoIncluir, const QString& dicaIncluir,
                                             const char* acaoExcluir, const QString& dicaExcluir)
    : TfrmCadSubCliente(owner, std::move(descricao)) {
    const auto acao = [this](const char* nome, const QString& dica, const QKeySequence& tecla,
                             QPushButton* botao) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(dica);
        botao->setToolTip(dica);
        addAction(a);
        // The shortcut presses the button instead of calling the command, so keyboard and mouse go
        // through the same guarded handler, and a disabled button also stops the key.
        connect(a, &QAction::triggered, this, [botao] {
            if (botao->isEnabled())
                botao->click();
        });
        return a;
    };
    actIncluir = acao(acaoIncluir, dicaIncluir, QKeySequence(Qt::CTRL | Qt::Key_I), pbMais);
    actExcluir = acao(acaoExcluir, dicaExcluir, QKeySequence(Qt::CTRL | Qt::Key_E), pbMenos);
}

void TfrmCadRegraAlertaCli::Inicializa() {
    TfrmCadSubCliente::Inicializa();
    // Saved rows are read again for their keys; no new row follows.
    InclusaoContinua = false;
}

bool TfrmCadRegraAlertaCli::PostRegistro() {
    if (!TfrmCadSubCliente::PostRegistro())
        return false;
    // Only after a successful save: reading the rows again brings in the keys generated by the
    // database and drops the rows held in memory.
    carregaLinhas(CdCliente);
    return true;
}

// The name must equal the one given in listaAlertasCliente, since it is how the list is found;
// CDCLI fills that query's parameter.
void TfrmCadRegraAlertaCli::abreAlertasCliente() {
    lista_->abreEscolha(QStringLiteral("Alertas"), Params{{QStringLiteral("CDCLI"), CdCliente}});
}

// Called by escolheCliente once CdCliente holds the new customer and before the rows load, so
// lists that depend on the customer are refreshed first.
void TfrmCadRegraAlertaCli::clienteEscolhidoProprio() {
    abreListas();
}

namespace kdv::customers {

// The key is the customer's own alert row (cdCliGeraNConfAlerta), not the type code cdTpNConf,
// which is selected but not used as the key.
forms::ListaEscolha listaAlertasCliente() {
    return {QStringLiteral("Alertas"),
            QStringLiteral("SELECT G.cdCliGeraNConfAlerta, G.cdTpNConf, T.dsTipoNConf FROM "
                           "CliGeraNConfAlerta G (NOLOCK) JOIN TipoNConf T (NOLOCK) ON "
                           "T.cdTpNConf = G.cdTpNConf WHERE G.cdCli = :CDCLI ORDER BY "
                           "T.dsTipoNConf"),
            QStringLiteral("cdCliGeraNConfAlerta"), QStringLiteral("dsTipoNConf")};
}

DescricaoSubCliente descricaoRegraAlerta() {
    DescricaoSubCliente d;
    d.carimbos = {.inclusao = "dtIncl",
                  .alteracao = "dtAlter",
                  .operador = "CdOpAlter",
                  .horaServidor = true,
                  .operadorInclusao = "CdOpIncl"};
    // With this choice QueryPriBeforePost takes no number from the counter, and the key stays
    // empty until the reload in PostRegistro.
    d.chave = ChaveSubCliente::Banco;
    d.novaLinhaAoAbrir = false;
    d.rodaNaGrade = true;
    return d;
}

}  // namespace kdv::customers

/*
 * Holds one table of the six settings and the small functions that turn their stored values into
 * texts, hints and marks. The table drives the lookup by column name, and the kind found there
 * decides how dicaValorAnteriorUra words a previous value. The hint it returns is what
 * marcaItemUra expects, and desmarcaItemUra undoes all that marcaItemUra sets.
 */
#include "customers/ItensUra.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QWidget>

namespace kdv::customers {

namespace {

const ItemUra kItens[] = {
    {1, "nrGrupoTelefoniaUra2", "edtGrupoDacPabx", "Ura PABX", TipoItemUra::Grupo},
    {2, "nrGrupoTelefoniaUra", "edtGrupoTelefoniaUra", "Ura 0800", TipoItemUra::Grupo},
    {3, "nrGrupoTelefoniaUra3", "edtUraNovaCentral", "Ura nova central", TipoItemUra::Grupo},
    {4, "UtilizaUraAutomatizada", "dbChkUtilizaURAAutomatizada",
     "Motorista Utiliza URA Automatizada", TipoItemUra::Marca},
    {5, "UtilizaUraAutomatizadaCli", "dbChkUtilizaURAAutomatizadaCli",
     "Cliente Utiliza URA Automatizada", TipoItemUra::Marca},
    {6, "SenhaPadraoURA", "cmbSenhaPadraoUra", "Senha Padrão URA:", TipoItemUra::Senha},
};

// The list's items; the first three end in a blank.
const char* const kSenhas[] = {"4 Últimos dígitos da AE ", "4 Primeiros dígitos da AE ",
                               "4 Últimos dígitos do CPF ", "4 Primeiros dígitos do CPF"};

}  // namespace

std::span<const ItemUra> itensUra() {
    return kItens;
}

QStringList listaSenhaUra() {
    QStringList l;
    for (const char* s : kSenhas)
        l << QString::fromUtf8(s);
    return l;
}

QString textoSenhaUra(const QVariant& valor) {
    // Null and text that is no number both become 0, which gives the empty text. A stored 2 reads
    // kSenhas[1], and the trim drops the blank at its end.
    const int v = valor.isNull() ? 0 : valor.toInt();
    return v >= 1 && v <= 4 ? QString::fromUtf8(kSenhas[v - 1]).trimmed() : QString();
}

bool valorUraDiferente(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    // Compared as whole numbers, so a boolean true and a stored 1 count as equal.
    return a.toLongLong() != b.toLongLong();
}

QString dicaValorAnteriorUra(TipoItemUra tipo, const QVariant& anterior) {
    switch (tipo) {
        case TipoItemUra::Grupo:
            return QStringLiteral("Valor anterior: ") +
                   (anterior.isNull() ? QStringLiteral("Nenhum")
                                      : QString::number(anterior.toLongLong()));
        case TipoItemUra::Marca:
            // Only a stored 1 reads as ticked; null and other numbers read as not ticked.
            return QStringLiteral("Valor Anterior: ") + (!anterior.isNull() && anterior.toInt() == 1
                                                             ? QStringLiteral("Checado")
                                                             : QStringLiteral("Não Checado"));
        case TipoItemUra::Senha: {
            const QString texto = textoSenhaUra(anterior);
            return texto.isEmpty() ? QStringLiteral("Nenhuma seleção anterior")
                                   : QStringLiteral("Valor anterior: ") + texto;
        }
    }
    return {};
}

void marcaItemUra(QWidget* controle, const QString& dica) {
    controle->setStyleSheet(QStringLiteral("background-color: #ff0000;"));
    controle->setToolTip(dica);
    controle->setStatusTip(dica);
}

void desmarcaItemUra(QWidget* controle) {
    controle->setStyleSheet(QString());
    controle->setToolTip(QString());
    controle->setStatusTip(QString());
}

TipoItemUra tipoItemUra(const QString& coluna, bool caixa) {
    for (const ItemUra& item : itensUra())
        if (coluna.compare(QLatin1String(item.coluna), Qt::CaseInsensitive) == 0)
            return item.tipo;
    return caixa ? TipoItemUra::Marca : TipoItemUra::Grupo;
}

void caixaSoMostra(QCheckBox* caixa) {
    // The clicked signal comes after the box has flipped, so the opposite of `marcado` is the
    // earlier state. The blocker hides the flip back from listeners of the box, and setChecked
    // does not emit clicked, so this cannot call itself.
    QObject::connect(caixa, &QCheckBox::clicked, caixa, [caixa](bool marcado) {
        const QSignalBlocker b(caixa);
        caixa->setChecked(!marcado);
    });
}

}  // namespace kdv::customers

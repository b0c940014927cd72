#pragma once
// The customer's six phone-IVR (URA) settings as one table, with the texts and marks that the
// customer window, the reason dialog and the change-log window show for them.

#include <QString>
#include <QVariant>
#include <span>

class QCheckBox;
class QWidget;

namespace kdv::customers {

enum class TipoItemUra { Grupo, Marca, Senha };

struct ItemUra {
    int item;              // 1 to 6, the log window's column
    const char* coluna;    // column of CLIENTE; "old_" / "new_" + it in LogUra
    const char* controle;  // object name in the group "URA" and in both dialogs
    const char* legenda;
    TipoItemUra tipo;
};

std::span<const ItemUra> itensUra();
// The kind of the item stored in the column (case ignored); an unknown column is a box when
// `caixa`, else a group.
TipoItemUra tipoItemUra(const QString& coluna, bool caixa);

// The password kinds of the list, item i storing i + 1.
QStringList listaSenhaUra();
// The change log's text of a stored kind (empty for 0 or none).
QString textoSenhaUra(const QVariant& valor);

// Two values of a setting differ: a null differs from every number, two nulls are equal.
bool valorUraDiferente(const QVariant& a, const QVariant& b);

// The hint of a changed item from its previous value (a password kind as stored, 0 for none).
QString dicaValorAnteriorUra(TipoItemUra tipo, const QVariant& anterior);

// A changed item: red, its hint telling the previous value; and back to plain.
void marcaItemUra(QWidget* controle, const QString& dica);
void desmarcaItemUra(QWidget* controle);
// A box of the dialogs that only shows a value: a click puts it back.
void caixaSoMostra(QCheckBox* caixa);

}  // namespace kdv::customers

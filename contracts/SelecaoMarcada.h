#pragma once
// The rows an operator ticked in a tick grid, as entries in the order ticked and without
// duplicates: ticking an entry already there, or unticking one that is not, changes nothing.

#include <QString>
#include <QStringList>

namespace kdv::contracts {

class SelecaoMarcada {
public:
    void marca(const QString& entrada, bool marcada) {
        if (marcada && !entradas_.contains(entrada))
            entradas_.append(entrada);
        else if (!marcada)
            entradas_.removeAll(entrada);
    }
    bool contem(const QString& entrada) const { return entradas_.contains(entrada); }
    bool vazia() const { return entradas_.isEmpty(); }
    const QStringList& entradas() const { return entradas_; }
    void limpa() { entradas_.clear(); }

private:
    QStringList entradas_;
};

}  // namespace kdv::contracts

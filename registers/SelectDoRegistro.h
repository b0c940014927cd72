#pragma once
// The text that reads a register's record: the window's select part with its key condition.

#include <QString>

namespace kdv::registers {

// Made again only when a part changes, so every reading of a record runs the same text (the
// database layers know a text they keep by where its characters are). The parts used are held,
// so their characters cannot change in place while they are compared by where they are.
class SelectDoRegistro {
public:
    const QString& texto(const QString& select, const QString& condicao) {
        if (!feito_ || !mesmo(select, select_) || !mesmo(condicao, condicao_)) {
            select_ = select;
            condicao_ = condicao;
            texto_ = select + condicao;
            feito_ = true;
        }
        return texto_;
    }

private:
    static bool mesmo(const QString& a, const QString& b) {
        return a.constData() == b.constData() && a.size() == b.size();
    }

    QString select_;
    QString condicao_;
    QString texto_;
    bool feito_ = false;
};

}  // namespace kdv::registers

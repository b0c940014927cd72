#pragma once
// A group of radio buttons chosen by index, as the classic radio group: no item or one item
// checked, each item enabled on its own.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace kdv::controls {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;  // -1 when none is checked
    // -1 unchecks every item; the program's change does not emit clicked.
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    int count() const { return int(items_.size()); }

signals:
    void clicked(int index);  // the operator checked an item

private:
    QButtonGroup* buttons_;
    QList<QRadioButton*> items_;
};

}  // namespace kdv::controls

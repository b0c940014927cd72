#pragma once
// Line edits the trip windows build alike: a date typed as "dd/mm/yyyy" and a read-only field.

class QLineEdit;
class QWidget;

namespace kdv::trips {

QLineEdit* CampoData(QWidget* pai, const char* nome);
QLineEdit* CampoSomenteLeitura(QWidget* pai, const char* nome);

}  // namespace kdv::trips

#pragma once
// The customer's own wording of the screens' standard terms (sub-page "Nomenclatura" of
// "Parâmetros do sistema"), edited in the grid and written at once through the database's
// procedures, with the history of the changes.

namespace kdv::customers {

void registraNomenclatura();

}  // namespace kdv::customers

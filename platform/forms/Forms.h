#pragma once
// Two-phase creation of windows: construct, run the virtual creation step, then show.

#include <utility>

#include "platform/forms/Form.h"

namespace kdv::forms {

class Forms {
public:
    // Makes a window of class T: `new T(owner, args...)`, then its FormCreate, then an MDI child
    // joins the frame (MdiHost::current()) and shows; another window shows only when it asks to.
    // Answers nullptr when the window closed itself during its creation step (it is then gone).
    // Openers then set the window's fields and module code and call its Inicializa.
    template <class T, class... Args>
    static T* create(QWidget* owner, Args&&... args) {
        return static_cast<T*>(finish(new T(owner, std::forward<Args>(args)...)));
    }

private:
    static Form* finish(Form* window);
};

}  // namespace kdv::forms

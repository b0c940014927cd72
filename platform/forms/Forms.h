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
    // As create, in the form the opener gives the window instead of the one it designs itself.
    template <class T, class... Args>
    static T* createAs(WindowForm form, QWidget* owner, Args&&... args) {
        const FormScope scope(form);
        return create<T>(owner, std::forward<Args>(args)...);
    }

    // The form the next window made in this scope takes (the registry's factories call create
    // without one); windows made by that window's own creation step take their designed form.
    class FormScope {
    public:
        explicit FormScope(WindowForm form);
        ~FormScope();
        FormScope(const FormScope&) = delete;
        FormScope& operator=(const FormScope&) = delete;

    private:
        WindowForm previous_;
    };

    // Gives a window made in its designed form another one. A window that is to be an MDI child
    // while a modal window is up becomes a window of its own over the modal one instead, so it
    // can take the keyboard and the mouse.
    static void applyForm(Form* window, WindowForm form);

private:
    static Form* finish(Form* window);
};

}  // namespace kdv::forms

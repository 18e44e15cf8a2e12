#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/MVC_Controller.h"
#include "framework/MVC_Model.h"
#include "framework/MVC_View.h"
#include "framework/Singleton.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

// The registry of the current scene's screens: one controller, one model and one view
// per screen name, in three separate maps. A name can be registered once per map; a
// second registration under a taken name is refused (logged) and the first one stays.
// ClearMVCInfo() empties the maps before every scene change.
//
// Controllers and views are held by reference that reads empty once they are destroyed;
// models are shared with the controller that registered them.
class MVC_MainController : public Singleton<MVC_MainController> {
public:
    // Registers the C component of the object under its _name. Returns it, or nullptr when
    // the object has no C (logged).
    template <class C> C* RegisterController(engine::GameObject* object) {
        static_assert(std::is_base_of_v<MVC_Controller, C>);
        C* controller = object ? object->getComponent<C>() : nullptr;
        if (!controller) {
            engine::Log::error("RegisterController: no such controller on object '" +
                               (object ? object->name() : std::string("(none)")) + "'");
            return nullptr;
        }
        if (auto it = controllerDic.find(controller->_name); it != controllerDic.end() && it->second) {
            if (it->second.get() != controller) duplicate("controller", controller->_name);
            return controller;
        }
        controllerDic[controller->_name] = engine::Ref<MVC_Controller>(controller);
        return controller;
    }

    // Makes a new M, names it and registers it under its _name. The model is returned
    // even when the name was taken (the registry then keeps the first one).
    template <class M> std::shared_ptr<M> RegisterModel() {
        static_assert(std::is_base_of_v<MVC_Model, M>);
        auto model = std::make_shared<M>();
        model->InitiateName();
        if (modelDic.count(model->_name))
            duplicate("model", model->_name);
        else
            modelDic[model->_name] = model;
        return model;
    }

    // Adds a new V component to the object, names it and registers it under its _name.
    template <class V> V* RegisterView(engine::GameObject* object) {
        static_assert(std::is_base_of_v<MVC_View, V>);
        if (!object) {
            engine::Log::error("RegisterView: no object to add the view to");
            return nullptr;
        }
        auto owned = std::make_unique<V>();
        V* view = owned.get();
        view->InitiateName();
        object->addComponent(std::move(owned));
        if (auto it = viewDic.find(view->_name); it != viewDic.end() && it->second)
            duplicate("view", view->_name);
        else
            viewDic[view->_name] = engine::Ref<MVC_View>(view);
        return view;
    }

    // The registered object as the requested type; nullptr when nothing of that type is
    // registered under the name.
    template <class C> C* GetController(const std::string& name) const {
        auto it = controllerDic.find(name);
        return it == controllerDic.end() ? nullptr : dynamic_cast<C*>(it->second.get());
    }
    template <class M> std::shared_ptr<M> GetModel(const std::string& name) const {
        auto it = modelDic.find(name);
        return it == modelDic.end() ? nullptr : std::dynamic_pointer_cast<M>(it->second);
    }
    template <class V> V* GetView(const std::string& name) const {
        auto it = viewDic.find(name);
        return it == viewDic.end() ? nullptr : dynamic_cast<V*>(it->second.get());
    }

    void ClearMVCInfo() {
        controllerDic.clear();
        viewDic.clear();
        modelDic.clear();
    }

    std::map<std::string, engine::Ref<MVC_Controller>> controllerDic;
    std::map<std::string, engine::Ref<MVC_View>> viewDic;
    std::map<std::string, std::shared_ptr<MVC_Model>> modelDic;

private:
    friend class Singleton<MVC_MainController>;
    MVC_MainController() = default;

    static void duplicate(const char* kind, const std::string& name) {
        engine::Log::error(std::string("MVC_MainController: a ") + kind + " is already registered under '" +
                           name + "'; keeping the first one");
    }
};

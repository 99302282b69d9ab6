// The parts every COM-style server library is made of: the module's lock
// count, objects that can be aggregated, their class factory, the entry
// points' bodies and the module's own path for its registration.
//
// A class lists the interfaces it answers and implements their methods:
//
//   class Widget final : public com::Object<Widget, IWidget, IGadget> {
//    public:
//     HRESULT Add(LONG a, LONG b, LONG* sum) override;
//     ...
//   };
//
//   TEP_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
//     return com::GetClassObject<Widget>(clsid, CLSID_Widget, riid, ppv);
//   }
//
// This library is linked statically into each server and built with hidden
// symbols, so every server library has its own lock count.
#pragma once

#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/registrar.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"

// A server library's entry points: C names, exported although the library is
// built with hidden symbols.
#define TEP_COM_EXPORT extern "C" __attribute__((visibility("default")))

namespace com {

// Live objects, class objects and LockServer(TRUE) calls of this module.
class ModuleLock {
 public:
  static void Increment() noexcept;
  // Never below zero, even for an unbalanced LockServer(FALSE).
  static void Decrement() noexcept;
  static long Count() noexcept;
};

// DllCanUnloadNow's answer: S_FALSE while the lock count is above zero.
HRESULT CanUnloadNow();

// The absolute path, symbolic links resolved, of the shared library (or
// program) this code is linked into; nullopt when the loader cannot tell.
std::optional<std::string> ModulePath();

// DllRegisterServer's and DllUnregisterServer's bodies: the keys under
// HKEY_CLASSES_ROOT of the default registry store, with "%MODULE%" replaced
// by ModulePath() and the extra replacements. Never throw.
HRESULT RegisterServer(const std::vector<RegistryKey>& keys, const Replacements& extra = {});
HRESULT UnregisterServer(const std::vector<RegistryKey>& keys, const Replacements& extra = {});

// An object of class Derived that answers IUnknown and Interfaces (each
// derived from IUnknown once, with its id in kIidOf). Created only through
// Create (or its class factory); lives while its references last.
//
// Aggregation: when created with an outer object, every interface's IUnknown
// methods go to the outer object, and only the object's own (non-delegating)
// IUnknown, handed out by Create, counts the object's references and answers
// its interfaces. Without an outer object both are the same.
template <class Derived, class... Interfaces>
class Object : public Interfaces... {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // With an outer object only IID_IUnknown may be asked for (else
  // CLASS_E_NOAGGREGATION and no object); E_OUTOFMEMORY; E_NOINTERFACE for an
  // interface the class does not have, the new object destroyed again.
  static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (outer != nullptr && !(riid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    Derived* object = nullptr;
    try {
      object = new Derived();
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_FAIL;
    }
    if (outer != nullptr) object->controlling_ = outer;
    IUnknown& inner = object->inner_;
    // Held across QueryInterface so that its failure destroys the object.
    inner.AddRef();
    const HRESULT hr = inner.QueryInterface(riid, ppv);
    inner.Release();
    return hr;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return controlling_->QueryInterface(riid, ppv); }
  ULONG AddRef() override { return controlling_->AddRef(); }
  ULONG Release() override { return controlling_->Release(); }

 protected:
  Object() { ModuleLock::Increment(); }
  virtual ~Object() { ModuleLock::Decrement(); }

  // The outer object when aggregated, else the object's own IUnknown.
  IUnknown* ControllingUnknown() const { return controlling_; }

 private:
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(Object& owner) : owner_(owner) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
      if (ppv == nullptr) return E_POINTER;
      *ppv = nullptr;
      if (riid == IID_IUnknown) {
        *ppv = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
      }
      void* found = owner_.FindInterface(riid);
      if (found == nullptr) return E_NOINTERFACE;
      *ppv = found;
      // The interface's reference, counted where its AddRef goes.
      owner_.controlling_->AddRef();
      return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
      const ULONG left = --references_;
      if (left == 0) delete &owner_;
      return left;
    }

   private:
    Object& owner_;
    std::atomic<ULONG> references_{0};
  };

  void* FindInterface(REFIID riid) {
    void* found = nullptr;
    ((found == nullptr && riid == kIidOf<Interfaces> ? (found = static_cast<Interfaces*>(this), true) : false), ...);
    return found;
  }

  InnerUnknown inner_{*this};
  IUnknown* controlling_ = &inner_;
};

// The class object of Derived (an Object). Each one counts as a module lock
// while it lives.
template <class Derived>
class ClassFactory final : public IClassFactory {
 public:
  static HRESULT Create(REFIID riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    auto* factory = new (std::nothrow) ClassFactory();
    if (factory == nullptr) return E_OUTOFMEMORY;
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown) {
      *ppv = static_cast<IUnknown*>(this);
    } else if (riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    return Derived::Create(outer, riid, ppv);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      ModuleLock::Increment();
    } else {
      ModuleLock::Decrement();
    }
    return S_OK;
  }

 private:
  ClassFactory() { ModuleLock::Increment(); }
  ~ClassFactory() { ModuleLock::Decrement(); }

  std::atomic<ULONG> references_{0};
};

// DllGetClassObject's body for a module whose one class is Derived, served
// under `served`: CLASS_E_CLASSNOTAVAILABLE for any other class id.
template <class Derived>
HRESULT GetClassObject(REFCLSID asked, REFCLSID served, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!(asked == served)) return CLASS_E_CLASSNOTAVAILABLE;
  return ClassFactory<Derived>::Create(riid, ppv);
}

}  // namespace com

// Owners for what COM hands out, so that every path gives it back: the
// initialisation of COM or OLE on this thread, interface pointers, and memory
// the shell allocates.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <memory>

namespace lumidor::win32 {

// Initialises COM (or OLE) on this thread and balances it when it goes; only a
// successful initialisation is balanced, as COM asks. An apartment already set
// up by someone else serves as well.
class ScopedComInit {
  public:
    ScopedComInit(HRESULT result, void(WINAPI* uninitialise)())
        : result_(result), uninitialise_(uninitialise) {}
    ~ScopedComInit() {
        if (SUCCEEDED(result_))
            uninitialise_();
    }
    ScopedComInit(const ScopedComInit&) = delete;
    ScopedComInit& operator=(const ScopedComInit&) = delete;

  private:
    HRESULT result_;
    void(WINAPI* uninitialise_)();
};

// Owns one reference to a COM interface and releases it when it goes.
template <class Interface>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Where a call that hands out an interface writes it; a reference held
    // before is released first.
    void** Receive() {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }

  private:
    void Reset() {
        if (pointer_ != nullptr)
            pointer_->Release();
        pointer_ = nullptr;
    }

    Interface* pointer_ = nullptr;
};

// Owns memory from the COM allocator (an item list of the shell) and frees it.
struct CoTaskMemFreer {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};
template <class Type>
using CoTaskMemory = std::unique_ptr<Type, CoTaskMemFreer>;

} // namespace lumidor::win32

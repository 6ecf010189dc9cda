// A callable holder like std::function that keeps callables of up to
// `Capacity` bytes inside itself, so storing a callback in a tween record
// allocates nothing. Bigger callables (or ones that may throw when moved) go
// to the heap, as std::function would do. Move-only.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {  // NOLINT: implicit like std::function
        if constexpr (std::is_constructible_v<bool, const D&>) {
            // Empty std::function, null function pointer: stay empty.
            if (!static_cast<bool>(f)) return;
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &kHeapOps<D>;
        }
    }

    InplaceFunction(InplaceFunction&& o) noexcept { MoveFrom(o); }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            reset();
            MoveFrom(o);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Whether the callable lives on the heap (only for callables bigger than Capacity).
    bool onHeap() const { return ops_ && ops_->heap; }

    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

    void reset() {
        if (ops_) {
            const Ops* ops = ops_;
            ops_ = nullptr;
            ops->destroy(buffer_);
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src);  // move-constructs dst, destroys src
        void (*destroy)(void*);
        bool heap;
    };

    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* p, Args&&... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); },
        [](void* dst, void* src) {
            ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        },
        [](void* p) { static_cast<D*>(p)->~D(); },
        false,
    };
    template <class D>
    static constexpr Ops kHeapOps{
        [](void* p, Args&&... a) -> R { return (**static_cast<D**>(p))(std::forward<Args>(a)...); },
        [](void* dst, void* src) { *static_cast<D**>(dst) = *static_cast<D**>(src); },
        [](void* p) { delete *static_cast<D**>(p); },
        true,
    };

    void MoveFrom(InplaceFunction& o) {
        if (!o.ops_) return;
        o.ops_->move(buffer_, o.buffer_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buffer_[Capacity < sizeof(void*) ? sizeof(void*)
                                                                             : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine

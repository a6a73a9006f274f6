// The wide instruction sets and the groups of converter classes each has
// kernels of, and the kernel tables those groups bind, declared from the same
// list. core/class_list.h makes the classes and the factory's rows from it;
// the tests read it to run every kernel table.
#ifndef IDSP_CORE_WIDE_SETS_H
#define IDSP_CORE_WIDE_SETS_H

#include "adaptive/adaptive_rows.h"
#include "core/formats.h"
#include "planar/planar_rows.h"
#include "rgb/rgb_walks.h"
#include "yuy2/yuy2_rows.h"

// Each wide set as X(Group, Set, Parameter, ...) for every group of classes
// it has kernels of (the arguments after Parameter are the caller's): a set
// that covers some families first (as SSSE3 covers the three-byte layouts,
// whose byte shuffles are all it adds) lists only those, and the factory takes the
// narrower set's classes for the rest. A new set is a line here, beside its
// entry in core/instruction_sets.h and its kernel tables (a file per family,
// <family>_<set>.cpp, each defining the tables its group names).
#define IDSP_WIDE_CLASS_GROUPS(X, ...)                                                      \
  X(PLANAR, Sse2, , __VA_ARGS__) X(YUY2, Sse2, , __VA_ARGS__) X(RGB, Sse2, , __VA_ARGS__)   \
  X(ADAPTIVE, Sse2, , __VA_ARGS__)                                                          \
  X(RGB_LAYOUT, Ssse3, Rgb24, __VA_ARGS__) X(RGB_LAYOUT, Ssse3, Rgb888, __VA_ARGS__)        \
  X(PLANAR, Avx2, , __VA_ARGS__) X(YUY2, Avx2, , __VA_ARGS__) X(RGB, Avx2, , __VA_ARGS__)   \
  X(ADAPTIVE, Avx2, , __VA_ARGS__)

// The classes of a group, as E(Out, Kind, Set, Widen, RootSet, Table,
// TableType) for each class C<Out><Kind>Converter<Set>: Widen<the root
// C<Out><Kind>Converter<RootSet>, Table>. Out is an output's name in the
// lists of core/formats.h, Kind nothing, Fields or Deint.
#define IDSP_GROUP_PLANAR(E, Set, ...)                                                \
  E(Yv12, , Set, WidenProcess, Mmx, k##Set##PlaneKernels, PlaneKernels)               \
  E(Iyuv, , Set, WidenProcess, Mmx, k##Set##PlaneKernels, PlaneKernels)               \
  E(Yv12, Fields, Set, WidenProcess, Mmx, k##Set##PlaneKernels, PlaneKernels)         \
  E(Iyuv, Fields, Set, WidenProcess, Mmx, k##Set##PlaneKernels, PlaneKernels)         \
  E(Yv12, Deint, Set, WidenFilterPlane, Mmx, k##Set##PlaneKernels, PlaneKernels)      \
  E(Iyuv, Deint, Set, WidenFilterPlane, Mmx, k##Set##PlaneKernels, PlaneKernels)
#define IDSP_GROUP_YUY2(E, Set, ...)                                   \
  E(Yuy2, , Set, WidenProcess, Mmx, k##Set##Yuy2Pack, Yuy2Kernels)     \
  E(Yuy2, Deint, Set, WidenProcess, Sse, k##Set##Yuy2Deint, Yuy2Kernels)
#define IDSP_GROUP_RGB_LAYOUT(E, Set, Layout)                                           \
  E(Layout, , Set, WidenConvertFrame, Mmx, k##Layout##Set, RgbKernels)                   \
  E(Layout, Deint, Set, WidenConvertFrame, Sse, k##Layout##Deint##Set, RgbDeintKernels)
#define IDSP_GROUP_RGB_LAYOUT_OF(Layout, E, Set) IDSP_GROUP_RGB_LAYOUT(E, Set, Layout)
#define IDSP_GROUP_RGB(E, Set, ...) IDSP_RGB_LAYOUTS(IDSP_GROUP_RGB_LAYOUT_OF, E, Set)
// The adaptive classes are roots whatever their set (core/class_list.h).
#define IDSP_GROUP_ADAPTIVE(E, Set, ...)

// Every wide class of the list as E(...) above.
#define IDSP_EACH_WIDE_CLASS_OF(Group, Set, Parameter, E) IDSP_GROUP_##Group(E, Set, Parameter)
#define IDSP_EACH_WIDE_CLASS(E) IDSP_WIDE_CLASS_GROUPS(IDSP_EACH_WIDE_CLASS_OF, E)

// Every wide set with an adaptive kernel as K(Set), the kernel
// DeinterlaceFieldBand<Set>.
#define IDSP_ADAPTIVE_SET_OF(Group, Set, Parameter, K) IDSP_ADAPTIVE_SET_##Group(K, Set)
#define IDSP_ADAPTIVE_SET_PLANAR(K, Set)
#define IDSP_ADAPTIVE_SET_YUY2(K, Set)
#define IDSP_ADAPTIVE_SET_RGB(K, Set)
#define IDSP_ADAPTIVE_SET_RGB_LAYOUT(K, Set)
#define IDSP_ADAPTIVE_SET_ADAPTIVE(K, Set) K(Set)
#define IDSP_EACH_ADAPTIVE_SET(K) IDSP_WIDE_CLASS_GROUPS(IDSP_ADAPTIVE_SET_OF, K)

// The kernel tables, defined in the file of each family and set.
namespace idsp {
#define IDSP_DECLARE_WIDE_TABLE(Out, Kind, Set, Widen, RootSet, Table, TableType) \
  extern const TableType Table;
IDSP_EACH_WIDE_CLASS(IDSP_DECLARE_WIDE_TABLE)
#undef IDSP_DECLARE_WIDE_TABLE
#define IDSP_DECLARE_ADAPTIVE_KERNEL(Set) FieldBandFunction DeinterlaceFieldBand##Set;
IDSP_EACH_ADAPTIVE_SET(IDSP_DECLARE_ADAPTIVE_KERNEL)
#undef IDSP_DECLARE_ADAPTIVE_KERNEL
}  // namespace idsp

#endif  // IDSP_CORE_WIDE_SETS_H

// The process-wide settings of the C library's memory allocator, made once at program start.
#pragma once

namespace imagesaver::platform {

// Keeps the buffers a transition frame allocates and frees (region rectangles, span lists, written areas)
// in the heap between frames: blocks below a fixed size come from the heap rather than from fresh mappings,
// and freed memory at the heap's top goes back to the system only when a large amount has gathered. Without
// this the allocator hands the same pages back and maps them again every frame, which costs a large share of
// a region effect's frame. Whole pictures stay above the mapping size, so their memory is still returned
// when they are freed. Call it once, before the first allocations that matter; later calls change nothing.
void TuneAllocator();

}  // namespace imagesaver::platform

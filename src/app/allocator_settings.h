// How the process's allocator keeps memory it was given back, set once at the start of main,
// before any thread is made.
//
//   int main(int argc, char** argv) {
//     app::SettleAllocator();
//     ...
//
// With glibc's defaults a game holds memory it no longer uses. Its large blocks (a decoded
// picture, a texture's upload) come from mmap only until the first such block is freed: the
// limit then rises to that block's size, so the later pictures and upload buffers of similar size
// land in the heap, whose freed middle stays resident. And each thread that allocates gets an
// arena of its own, so a picture decoded on a loader thread and freed on the main thread
// leaves its pages in the loader's arena. Here large blocks always map and unmap, and every
// thread shares one arena (the game's threads allocate little, so they hardly contend for it).
// Elsewhere than glibc (the web build's allocator) it does nothing.
#pragma once

namespace app {

void SettleAllocator();

}  // namespace app

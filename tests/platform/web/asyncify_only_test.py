#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""cmake/asyncify_only.py on a small module: which functions it finds can wait, and which not.
A function left out would crash the page at its first wait, so every way of reaching one is
here: a direct call, an exception-handling invoke of a constant callee, a virtual call through
a vtable, emscripten's own waiting import; and the ways that must not count: a library's
indirect call, a slot in the table for an invoke only, a signature no waiting function has."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), '..', '..', '..', 'cmake', 'asyncify_only.py')

# wasm-dis's text, cut down: names as --profiling-funcs keeps them.
MODULE = r''' (type $none_=>_none (func))
 (type $i32_=>_none (func (param i32)))
 (type $i32_i32_=>_i32 (func (param i32 i32) (result i32)))
 (import "a" "a" (func $page_wait (param f64 i32)))
 (import "a" "b" (func $invoke_vi (param i32 i32)))
 (import "a" "c" (func $__wasi_fd_sync (param i32) (result i32)))
 (import "a" "d" (func $page_draw (param i32)))
 (table $0 6 6 funcref)
 (elem (i32.const 1) $krombix::Page::wait\28\29 $krombix::Files::sync\28int\29 $krombix::Other::draw\28\29 $krombix::onlyInvoked\28int\29 $krombix::Page::draw\28\29)
 (data $.rodata (i32.const 1024) "\01\00\00\00\05\00\00\00")
 (func $krombix::Page::wait\28\29 (param $0 i32)
  (call $page_wait
   (f64.const 0)
   (local.get $0)
  )
 )
 (func $krombix::Page::wait\28\29.1 (param $0 i32)
  (call $krombix::Page::wait\28\29
   (local.get $0)
  )
 )
 (func $krombix::Page::draw\28\29 (param $0 i32)
  (call $page_draw
   (local.get $0)
  )
 )
 (func $krombix::Files::sync\28int\29 (param $0 i32) (param $1 i32) (result i32)
  (call $__wasi_fd_sync
   (local.get $1)
  )
 )
 (func $krombix::Other::draw\28\29 (param $0 i32)
  (nop)
 )
 (func $krombix::onlyInvoked\28int\29 (param $0 i32)
  (call $krombix::keyWait\28\29)
 )
 (func $krombix::keyWait\28\29
  (call_indirect (type $i32_=>_none)
   (i32.const 0)
   (i32.load
    (i32.const 1024)
   )
  )
 )
 (func $krombix::readLine\28\29
  (call $invoke_vi
   (i32.const 4)
   (i32.const 0)
  )
 )
 (func $krombix::save\28\29 (param $0 i32) (result i32)
  (call_indirect (type $i32_i32_=>_i32)
   (local.get $0)
   (local.get $0)
   (i32.const 2)
  )
 )
 (func $krombix::fill\28\29
  (nop)
 )
 (func $__shgetc (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $main (result i32)
  (call $krombix::readLine\28\29)
  (call $krombix::fill\28\29)
  (i32.const 0)
 )
'''
JAVASCRIPT = ('var asmLibraryArg={"a":__asyncjs__page_wait,"b":invoke_vi,"c":_fd_sync,'
              '"d":page_draw};')


def waiting_functions(module=MODULE, javascript=JAVASCRIPT):
    with tempfile.TemporaryDirectory() as folder:
        paths = [os.path.join(folder, name) for name in ('m.wat', 'm.js', 'out.txt')]
        for path, text in zip(paths, (module, javascript)):
            with open(path, 'w', encoding='utf-8') as file:
                file.write(text)
        run = subprocess.run([sys.executable, SCRIPT, *paths], capture_output=True, text=True)
        if run.returncode != 0:
            return None, run.stderr
        with open(paths[2], encoding='utf-8') as file:
            return file.read().splitlines(), run.stderr


class AsyncifyOnly(unittest.TestCase):
    def test_every_way_to_a_wait_is_found_and_nothing_else(self):
        found, errors = waiting_functions()
        self.assertIsNotNone(found, errors)
        self.assertEqual(sorted(found), sorted([
            'krombix::Page::wait()',        # calls the page's wait
            'krombix::Page::wait()*1',      # its copy, '.1', which emcc would read as a space
            'krombix::Files::sync(int)',    # calls emscripten's fsync, which waits
            'krombix::keyWait()',           # a virtual call: the vtable holds Page::wait
            'krombix::onlyInvoked(int)',    # calls keyWait
            'krombix::readLine()',          # an invoke of onlyInvoked, a constant callee
            'krombix::save()',              # calls Files::sync through its slot
            'main',
        ]))
        # Not there: Page::draw and Other::draw (their imports do not wait), fill (calls
        # nothing), __shgetc (a library's indirect call, though of Page::wait's signature).

    def test_a_slot_taken_only_for_an_invoke_is_no_indirect_target(self):
        # Without the vtable, keyWait's indirect call reaches only slots that something takes
        # other than an invoke: Page::wait's is none, and onlyInvoked (slot 4) is in the table
        # only for readLine's invoke.
        module = MODULE.replace(r'"\01\00\00\00\05\00\00\00"', r'"\00"')
        found, errors = waiting_functions(module)
        self.assertIsNotNone(found, errors)
        self.assertNotIn('krombix::keyWait()', found)
        self.assertNotIn('krombix::onlyInvoked(int)', found)
        self.assertNotIn('krombix::readLine()', found)
        self.assertIn('krombix::save()', found)  # slot 2 is taken in its code

    def test_a_module_it_cannot_read_fails_the_build_instead_of_instrumenting_nothing(self):
        no_waits = JAVASCRIPT.replace('__asyncjs__page_wait', 'page_sleep').replace(
            '_fd_sync', '_fd_write')
        for module, javascript in [('', JAVASCRIPT), (MODULE, 'var other = {};'),
                                   (MODULE, no_waits)]:
            found, errors = waiting_functions(module, javascript)
            self.assertIsNone(found)
            self.assertIn('asyncify_only.py:', errors)


if __name__ == '__main__':
    unittest.main()

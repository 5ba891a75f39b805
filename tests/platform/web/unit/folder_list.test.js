// SPDX-License-Identifier: GPL-2.0-or-later
// The strip's list of files: its order, and the items made a part at a time with the names not
// made yet standing in gaps, which must always account for every file in its place.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {FolderList, placeOf, runToMake, sortedNames} from '../../../../src/platform/web/page/folder_list.js';

import {fakeDocument, kRowHeight} from './fake_document.js';

const names = (count, from = 0) =>
    Array.from({length: count}, (_, i) => `file${String(from + i).padStart(4, '0')}.map`);

function makeList(start) {
    const element = fakeDocument();
    const list = new FolderList(element, (name) => {
        const item = document.createElement('li');
        item.dataset.name = name;
        return item;
    });
    list.start(start);
    return {list, element};
}

// The list as the strip holds it, each gap spelt out as the names it stands for; and every gap
// sized for its names and watched.
function spelt(list, element) {
    const shown = [];
    for (const child of element.children) {
        if (child.dataset.name !== undefined) {
            shown.push(child.dataset.name);
            continue;
        }
        const gap = list.gaps.find((held) => held.element === child);
        assert.ok(gap, 'an element of the list is neither an item nor a gap');
        assert.ok(gap.count > 0, 'an empty gap is left in the list');
        assert.equal(child.style.height, `${gap.count * list.rowHeight}px`);
        assert.ok(IntersectionObserver.last.watched.has(child), 'a gap is not watched');
        const at = placeOf(list.names, gap.first);
        shown.push(...list.names.slice(at, at + gap.count).map((name) => `(${name})`));
    }
    return shown;
}

const plain = (shown) => shown.map((name) => name.replace(/^\((.*)\)$/, '$1'));
const made = (shown) => shown.filter((name) => !name.startsWith('('));

test('names are placed and sorted as the storage orders its keys', () => {
    assert.deepEqual(
        sortedNames(['b.map', 'a.map', 'B.map', 'é.map', 'a.map', 'z.map']),
        ['B.map', 'a.map', 'b.map', 'z.map', 'é.map']);
    const sorted = ['a.map', 'c.map', 'e.map'];
    for (const [name, at] of [['0.map', 0], ['a.map', 0], ['b.map', 1], ['e.map', 2], ['f.map', 3]])
        assert.equal(placeOf(sorted, name), at, name);
    assert.equal(placeOf([], 'a.map'), 0);
});

test('a look at a gap makes the run around where the view begins', () => {
    const cases = [
        ['the top of a long gap', 1000, 0, [0, 50]],
        ['above the top', 1000, -300, [0, 50]],
        ['its middle, a few above', 1000, 100 * kRowHeight, [95, 145]],
        ['its end', 1000, 999 * kRowHeight, [950, 1000]],
        ['a gap shorter than a run', 7, 3 * kRowHeight, [0, 7]],
    ];
    for (const [what, count, offset, run] of cases)
        assert.deepEqual(runToMake(count, offset, kRowHeight), run, what);
});

test('nothing is made before the list is shown, then only its first items', () => {
    assert.equal(makeList([]).element.children.length, 0);
    const {list, element} = makeList(names(120).reverse());
    list.add('extra.map');
    list.remove('file0003.map');
    // One gap keeps the room of them all.
    assert.deepEqual(
        element.children.map((child) => [child.dataset.name, child.style.height]),
        [[undefined, `${120 * 2.1}em`]]);
    assert.deepEqual(list.gaps.map((gap) => [gap.first, gap.count]), [['extra.map', 120]]);

    list.show();
    const shown = spelt(list, element);
    assert.deepEqual(plain(shown), list.names);
    assert.equal(made(shown).length, 50);
    assert.equal(list.rowHeight, kRowHeight, 'the gaps are not sized as the items measured');

    // A file listed before the folder's names have come stays listed when they do.
    const early = makeList([]).list;
    early.add('new.map');
    early.start(['a.map', 'new.map', 'z.map']);
    assert.deepEqual(early.names, ['a.map', 'new.map', 'z.map']);
});

test('a gap looked at or reached by Tab makes its items in place', () => {
    const {list, element} = makeList(names(300));
    list.show();
    const look = (gap, offset) => IntersectionObserver.last.callback([{
        isIntersecting: true,
        target: gap.element,
        boundingClientRect: {top: 0},
        intersectionRect: {top: offset},
    }]);

    look(list.gaps[0], 100 * kRowHeight);
    let shown = spelt(list, element);
    assert.deepEqual(plain(shown), list.names);
    assert.deepEqual(made(shown), [...names(50), ...names(50, 145)]);

    // Out of view, nothing is made.
    IntersectionObserver.last.callback([{isIntersecting: false, target: list.gaps[0].element}]);
    assert.equal(made(spelt(list, element)).length, 100);

    // The first item after a gap (Shift+Tab) and the last before one (Tab), reached from the
    // keyboard.
    element.dispatch('focusin', {target: list.itemOf('file0145.map')});
    element.dispatch('focusin', {target: list.itemOf('file0194.map')});
    shown = spelt(list, element);
    assert.deepEqual(plain(shown), list.names);
    assert.deepEqual(made(shown), [...names(50), ...names(150, 95)]);
    assert.deepEqual(
        list.gaps.map((gap) => [gap.first, gap.count]),
        [['file0050.map', 45], ['file0245.map', 55]]);
});

test('files come and go in their places, made or not', () => {
    const {list, element} = makeList(names(200));
    list.show();
    const changes = [
        ['a name before all', () => list.add('a.map')],
        ['a name inside the gap, which splits', () => list.add('file0120x.map')],
        ['a name after all', () => list.add('zz.map')],
        ['a name listed already', () => assert.equal(list.add('file0120x.map'), false)],
        ['a made item', () => list.remove('file0010.map')],
        ['the first name of a gap', () => list.remove('file0050.map')],
        ['a name inside a gap', () => list.remove('file0100.map')],
        ['a name not listed', () => assert.equal(list.remove('none.map'), false)],
        [
            'every name of a gap',
            () => {
                for (const name of names(79, 121)) list.remove(name);
            }
        ],
    ];
    for (const [what, change] of changes) {
        change();
        assert.deepEqual(plain(spelt(list, element)), list.names, what);
    }
    for (const name of ['a.map', 'file0120x.map', 'zz.map'])
        assert.ok(list.itemOf(name), `${name} was not made at once`);
    assert.ok(list.has('file0051.map') && !list.has('file0050.map'));
    // The place of a line put before where a removed name was (Undo's), inside a gap.
    const before = list.nodeAtPlaceOf('file0100.map');
    assert.equal(before, list.gaps.find((gap) => gap.first === 'file0101.map').element);
    assert.deepEqual(plain(spelt(list, element)), list.names);
});

test('every item says where it stands among all the files', async () => {
    const {list, element} = makeList(names(80));
    list.show();
    list.add('a.map');
    list.remove('file0002.map');
    await new Promise((resolve) => setTimeout(resolve, 0));
    for (const child of element.children) {
        if (child.dataset.name === undefined) continue;
        assert.equal(child.getAttribute('aria-setsize'), '80');
        assert.equal(
            child.getAttribute('aria-posinset'),
            String(list.names.indexOf(child.dataset.name) + 1));
    }
});

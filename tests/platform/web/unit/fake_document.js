// SPDX-License-Identifier: GPL-2.0-or-later
// Just enough of a document for the page's list under node: elements in order, with the
// attributes, listeners and boxes that the list uses. Each element is a row 20 pixels high.
export const kRowHeight = 20;

class FakeElement {
    constructor(tagName) {
        this.tagName = tagName;
        this.children = [];
        this.parent = null;
        this.attributes = new Map();
        this.listeners = new Map();
        this.style = {};
        this.dataset = {};
        this.className = '';
        this.id = '';
    }

    setAttribute(name, value) { this.attributes.set(name, String(value)); }

    getAttribute(name) { return this.attributes.get(name) ?? null; }

    addEventListener(type, listener) {
        if (!this.listeners.has(type)) this.listeners.set(type, []);
        this.listeners.get(type).push(listener);
    }

    dispatch(type, event) {
        for (const listener of this.listeners.get(type) ?? []) listener(event);
    }

    insert(nodes, before) {
        const taken = nodes.flatMap(
            (node) => node.tagName === '#fragment' ? node.children.splice(0) : [node]);
        for (const node of taken) node.remove();
        const at = before ? this.children.indexOf(before) : this.children.length;
        this.children.splice(at, 0, ...taken);
        for (const node of taken) node.parent = this;
    }

    append(...nodes) { this.insert(nodes, null); }

    prepend(...nodes) { this.insert(nodes, this.children[0] ?? null); }

    insertBefore(node, before) { this.insert([node], before); }

    after(...nodes) {
        const next = this.parent.children[this.parent.children.indexOf(this) + 1] ?? null;
        this.parent.insert(nodes, next);
    }

    remove() {
        if (!this.parent) return;
        this.parent.children.splice(this.parent.children.indexOf(this), 1);
        this.parent = null;
    }

    sibling(step) {
        return this.parent?.children[this.parent.children.indexOf(this) + step] ?? null;
    }

    get nextElementSibling() { return this.sibling(1); }

    get previousElementSibling() { return this.sibling(-1); }

    // Only the one selector the list asks for: the item of the list that holds this element.
    closest() {
        let node = this;
        while (node && node.parent?.id !== 'files') node = node.parent;
        return node;
    }

    getBoundingClientRect() {
        const top = this.parent.children.indexOf(this) * kRowHeight;
        return {top, bottom: top + kRowHeight};
    }
}

// Installs the fake as the global document, with an IntersectionObserver that the test drives;
// gives the list's element.
export function fakeDocument() {
    globalThis.document = {
        createElement: (tagName) => new FakeElement(tagName),
        createDocumentFragment: () => new FakeElement('#fragment'),
    };
    globalThis.IntersectionObserver = class {
        constructor(callback) {
            this.callback = callback;
            this.watched = new Set();
            globalThis.IntersectionObserver.last = this;
        }
        observe(element) { this.watched.add(element); }
        unobserve(element) { this.watched.delete(element); }
    };
    const list = new FakeElement('ul');
    list.id = 'files';
    return list;
}

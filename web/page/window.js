// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the window's controls from the layout table that the engine hands
// out: places, sizes, captions, fonts, colours, names for screen readers and
// the focus order all come from there; this file only says which element
// shows each kind of control. Every element that shows a control has the
// control's name as its id.
import { Slider } from './slider.js';

/** @typedef {import('./engine.js').Layout} Layout */
/** @typedef {import('./engine.js').Control} Control */

/**
 * A caption split around the letter its "&" marks, to show that letter
 * underlined ("&&" is an "&" of the text). Which key presses the button is
 * the core's (Control.accessKey, Core.accessKey).
 * @param {string} caption
 * @returns {{ before: string, key: string, after: string }}
 */
function captionParts(caption) {
  const at = caption.search(/&[^&]/);
  const plain = (/** @type {string} */ text) => text.replace(/&&/g, '&');
  if (at < 0) return { before: plain(caption), key: '', after: '' };
  return { before: plain(caption.slice(0, at)), key: caption[at + 1], after: plain(caption.slice(at + 2)) };
}

/**
 * Writes a caption into an element, its access key underlined.
 * @param {HTMLElement} element
 * @param {string} caption
 */
function writeCaption(element, caption) {
  const { before, key, after } = captionParts(caption);
  element.append(before);
  if (key) {
    const underlined = element.appendChild(document.createElement('span'));
    underlined.className = 'access-key';
    underlined.textContent = key;
    element.append(after);
  }
}

/**
 * @param {HTMLElement} element
 * @param {Control} control
 */
function place(element, control) {
  element.id = control.name;
  element.style.left = `${control.left}px`;
  element.style.top = `${control.top}px`;
  if (control.width > 0) element.style.width = `${control.width}px`;
  if (control.height > 0) element.style.height = `${control.height}px`;
}

/**
 * The relative luminance of a colour "#rrggbb".
 * @param {string} colour
 */
function luminance(colour) {
  const channels = [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16) / 255);
  const [r, g, b] = channels.map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/**
 * A text colour that can be read on the background: the colour itself, or,
 * where it is too pale against it (the olive of "R in Ohm" and
 * "Lastwiderstand" on the window colour), the same hue darkened just enough.
 * The contrast asked for is a little above the 4.5 : 1 of normal text, so
 * that it holds on the slightly darker inside of the group frames too.
 * @param {string} colour      "#rrggbb"
 * @param {string} background  "#rrggbb"
 */
export function readable(colour, background) {
  const wanted = 5;
  const light = luminance(background) + 0.05;
  let [r, g, b] = [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16));
  const hex = () => `#${[r, g, b].map((c) => c.toString(16).padStart(2, '0')).join('')}`;
  for (let step = 0; step < 256 && light / (luminance(hex()) + 0.05) < wanted; ++step) {
    [r, g, b] = [r, g, b].map((c) => Math.floor(c * 0.98));
  }
  return hex();
}

/** The window colour, against which the texts' colours are chosen. */
let windowColour = '#ffffff';

/**
 * @param {HTMLElement} element
 * @param {import('./engine.js').Font} font
 * @param {string} [colour]
 */
function setFont(element, font, colour) {
  if (font.px > 0) {
    element.style.fontSize = `${font.px}px`;
    element.style.fontWeight = font.bold ? '700' : '400';
  }
  if (colour) element.style.color = readable(colour, windowColour);
}

/**
 * A text of the page that screen readers read as a description.
 * @param {HTMLElement} container
 * @param {string} id
 * @param {string} text
 */
function description(container, id, text) {
  const element = container.appendChild(document.createElement('span'));
  element.id = id;
  // Hidden: read as the description of the picture only, not on its own.
  element.hidden = true;
  element.textContent = text;
  return id;
}

export class MainWindow {
  /**
   * @param {HTMLElement} client  the client area, to be filled
   * @param {Layout} layout
   * @param {{ plotWidth: number, plotHeight: number }} plot
   */
  constructor(client, layout, plot) {
    this.layout = layout;
    this.client = client;
    windowColour = layout.colours.window;
    /** @type {Map<string, HTMLElement>} containers by control name */
    this.containers = new Map([['', client]]);
    /** @type {Map<string, HTMLInputElement>} the value displays by control name */
    this.displays = new Map();
    /** @type {HTMLInputElement[]} */
    this.levelItems = [];
    /** @type {Map<string, HTMLButtonElement>} */
    this.buttons = new Map();
    /** @type {HTMLCanvasElement | null} */
    this.plot = null;
    /** @type {HTMLCanvasElement | null} */
    this.circuit = null;
    /** @type {Slider | null} */
    this.slider = null;

    client.style.width = `${layout.clientWidth}px`;
    client.style.height = `${layout.clientHeight}px`;
    layout.controls.forEach((control, index) => {
      const element = this.make(control, plot);
      // Later controls lie on top, as on the desktop, whatever the
      // document order that the focus order asks for.
      element.style.zIndex = String(index);
    });
    this.orderForFocus();
  }

  /**
   * @param {Control} control
   * @param {{ plotWidth: number, plotHeight: number }} plot
   * @returns {HTMLElement}
   */
  make(control, plot) {
    const parent = this.containers.get(control.parent);
    if (!parent) throw new Error(`${control.name}: its parent ${control.parent} comes later`);
    switch (control.kind) {
      case 'panel':
        return this.makePanel(parent, control);
      case 'groupBox':
        return this.makeGroupBox(parent, control);
      case 'plot':
        return this.makePlot(parent, control, plot);
      case 'circuit':
        return this.makeCircuit(parent, control);
      case 'slider':
        return this.makeSlider(parent, control);
      case 'label':
        return this.makeLabel(parent, control);
      case 'radioGroup':
        return this.makeRadioGroup(parent, control);
      case 'display':
        return this.makeDisplay(parent, control);
      case 'button':
        return this.makeButton(parent, control);
    }
    throw new Error(`${control.name}: unknown kind ${control.kind}`);
  }

  /**
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makePanel(parent, control) {
    const panel = parent.appendChild(document.createElement('div'));
    place(panel, control);
    panel.className = 'control panel';
    panel.setAttribute('role', 'group');
    this.containers.set(control.name, panel);
    return panel;
  }

  /**
   * A captioned frame; its children are placed in the whole box, as on the
   * desktop, and the frame is drawn beneath them.
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeGroupBox(parent, control) {
    const box = parent.appendChild(document.createElement('div'));
    place(box, control);
    box.className = 'control group-box';
    box.setAttribute('role', 'group');
    setFont(box, control.font, control.colour);
    const caption = box.appendChild(document.createElement('span'));
    caption.className = 'group-caption';
    caption.id = `${control.name}-caption`;
    caption.textContent = control.caption;
    box.setAttribute('aria-labelledby', caption.id);
    this.frame(box, control.font.px);
    this.containers.set(control.name, box);
    return box;
  }

  /**
   * The frame of a group box, below its caption.
   * @param {HTMLElement} box
   * @param {number} px the caption's font size
   */
  frame(box, px) {
    const frame = box.appendChild(document.createElement('div'));
    frame.className = 'group-frame';
    frame.setAttribute('aria-hidden', 'true');
    // Below the caption's line, as the desktop style places it.
    frame.style.top = `${Math.round(0.6 * px + 11.4)}px`;
  }

  /**
   * @param {HTMLElement} parent
   * @param {Control} control
   * @param {{ plotWidth: number, plotHeight: number }} plot
   */
  makePlot(parent, control, plot) {
    this.plot = this.makePicture(parent, control, 'plot', plot.plotWidth, plot.plotHeight);
    return this.plot;
  }

  /**
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeCircuit(parent, control) {
    // The core's drawing, hidden until the effects show it.
    const canvas = this.makePicture(parent, control, 'circuit', control.width, control.height);
    canvas.hidden = true;
    this.circuit = canvas;
    return canvas;
  }

  /**
   * A canvas that shows one of the core's pictures, at first one pixel per
   * layout pixel (the page then gives it the device pixels of its box),
   * named and described for a screen reader as an image.
   * @param {HTMLElement} parent
   * @param {Control} control
   * @param {string} kind  the class name beside "control"
   * @param {number} width
   * @param {number} height
   */
  makePicture(parent, control, kind, width, height) {
    const canvas = parent.appendChild(document.createElement('canvas'));
    place(canvas, control);
    canvas.className = `control ${kind}`;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', control.accessibleName);
    canvas.setAttribute(
      'aria-describedby',
      description(this.client, `${control.name}-description`, control.accessibleDescription),
    );
    return canvas;
  }

  /**
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeSlider(parent, control) {
    const element = parent.appendChild(document.createElement('div'));
    place(element, control);
    element.classList.add('control');
    element.dataset.tooltip = control.caption;
    element.setAttribute('aria-label', control.accessibleName || control.caption);
    this.slider = new Slider(element, {
      max: this.layout.sliderMax,
      singleStep: this.layout.sliderSingleStep,
      pageStep: this.layout.sliderPageStep,
      width: control.width,
      height: control.height,
      thumbLength: this.layout.sliderThumbLength,
      tickLength: this.layout.sliderTickLength,
      pixels: this.layout.sliderPixels,
      values: this.layout.sliderValues,
      ticks: this.layout.sliderTicks,
      onReport: () => {},
    });
    return element;
  }

  /**
   * A line of the legend, sized to its text. The subscript "ab" is placed
   * after "Leistung P" and read as part of it ("Leistung P ab").
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeLabel(parent, control) {
    const label = document.createElement('span');
    place(label, control);
    label.className = 'control label';
    label.textContent = control.caption;
    setFont(label, control.font, control.colour);
    if (control.name === 'Label_ab') {
      const whole = this.containers.get('Label_Leistung');
      if (!whole) throw new Error('Label_ab comes before Label_Leistung');
      // Inside "Leistung P": its place is counted from that label's end.
      label.style.left = `calc(100% - ${this.layout.subscriptInset}px)`;
      label.style.top = `${this.layout.subscriptDrop}px`;
      const space = whole.appendChild(document.createElement('span'));
      space.className = 'visually-hidden';
      space.textContent = ' ';
      whole.appendChild(label);
    } else {
      parent.appendChild(label);
      this.containers.set(control.name, label);
    }
    return label;
  }

  /**
   * The level group: a fieldset of radio buttons in columns, filled column
   * by column; only the selected item is a tab stop.
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeRadioGroup(parent, control) {
    const group = parent.appendChild(document.createElement('fieldset'));
    place(group, control);
    group.className = 'control radio-group';
    setFont(group, control.font, control.colour);
    const legend = group.appendChild(document.createElement('legend'));
    legend.className = 'group-caption';
    legend.textContent = control.caption;
    this.frame(group, control.font.px);
    const cells = this.layout.levelCells;
    const rows = Math.ceil(this.layout.levels / cells.columns);
    for (let index = 0; index < this.layout.levels; ++index) {
      const cell = group.appendChild(document.createElement('label'));
      cell.className = 'radio-item';
      cell.style.left = `${cells.left + Math.floor(index / rows) * cells.columnStep}px`;
      cell.style.top = `${cells.top + (index % rows) * cells.rowStep}px`;
      cell.style.width = `${cells.width}px`;
      cell.style.height = `${cells.height}px`;
      const radio = cell.appendChild(document.createElement('input'));
      radio.type = 'radio';
      radio.name = 'level';
      radio.id = `level-${index + 1}`;
      radio.value = String(index);
      radio.checked = index === 0;
      const text = cell.appendChild(document.createElement('span'));
      text.textContent = String(index + 1);
      this.levelItems.push(radio);
    }
    return group;
  }

  /**
   * A read-only value with its caption above it.
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeDisplay(parent, control) {
    const caption = parent.appendChild(document.createElement('label'));
    caption.className = 'control display-caption';
    caption.id = `${control.name}-caption`;
    caption.htmlFor = control.name;
    caption.textContent = control.caption;
    setFont(caption, this.layout.fonts.displayCaption, control.colour);
    caption.style.left = `${control.left}px`;
    // Its bottom the caption spacing above the box.
    caption.style.top = `${control.top - this.layout.displayCaptionSpacing}px`;
    const input = parent.appendChild(document.createElement('input'));
    place(input, control);
    input.className = 'control display';
    input.type = 'text';
    input.readOnly = true;
    input.autocomplete = 'off';
    input.spellcheck = false;
    setFont(input, this.layout.fonts.display, this.layout.colours.displayText);
    this.displays.set(control.name, input);
    return input;
  }

  /**
   * A push button with its glyph left of its caption.
   * @param {HTMLElement} parent
   * @param {Control} control
   */
  makeButton(parent, control) {
    const button = parent.appendChild(document.createElement('button'));
    place(button, control);
    button.type = 'button';
    button.className = 'control button';
    setFont(button, control.font, control.colour);
    if (control.glyph) {
      // The core draws it at the screen's resolution (see main.js).
      const glyph = button.appendChild(document.createElement('canvas'));
      glyph.className = 'glyph';
      glyph.dataset.glyph = control.glyph;
      glyph.setAttribute('aria-hidden', 'true');
      glyph.width = this.layout.buttonGlyphSize;
      glyph.height = this.layout.buttonGlyphSize;
      glyph.style.width = `${this.layout.buttonGlyphSize}px`;
      glyph.style.height = `${this.layout.buttonGlyphSize}px`;
    }
    const caption = button.appendChild(document.createElement('span'));
    writeCaption(caption, control.caption);
    if (control.accessKey) button.setAttribute('aria-keyshortcuts', `Alt+${control.accessKey.toUpperCase()}`);
    this.buttons.set(control.name, button);
    return button;
  }

  /**
   * Puts the focusable controls into the document in the table's focus
   * order, so that Tab walks them in that order: siblings are sorted by the
   * first place in the focus order of anything they hold (their places on
   * screen are their own, so the document order changes nothing visible).
   */
  orderForFocus() {
    const rank = new Map(this.layout.focusOrder.map((name, index) => [name, index]));
    /** @param {Element} element */
    const first = (element) => {
      let best = rank.get(element.id) ?? Infinity;
      for (const inner of element.querySelectorAll('[id]')) best = Math.min(best, rank.get(inner.id) ?? Infinity);
      return best;
    };
    for (const container of this.containers.values()) {
      const children = [...container.children];
      const ranks = new Map(children.map((child) => [child, first(child)]));
      const byRank = (/** @type {Element} */ a, /** @type {Element} */ b) => {
        const ra = /** @type {number} */ (ranks.get(a));
        const rb = /** @type {number} */ (ranks.get(b));
        return ra === rb ? 0 : ra < rb ? -1 : 1;
      };
      const sorted = [...children].sort(byRank);
      if (sorted.some((child, index) => child !== children[index])) container.append(...sorted);
    }
  }

  /** The window at its start: no texts, level "1", the slider at 0, no circuit. */
  reset() {
    for (const display of this.displays.values()) display.value = '';
    this.levelItems.forEach((radio, index) => {
      radio.checked = index === 0;
    });
    this.slider?.setPosition(0);
    if (this.circuit) this.circuit.hidden = true;
    this.plot?.getContext('2d')?.clearRect(0, 0, this.plot.width, this.plot.height);
  }
}

// Fingers on the page's canvas through the DevTools protocol, which, unlike
// page.touchscreen, can hold one finger down while a second moves: the gas pedal held
// while the other thumb turns the wheel.
const point = (id, { x, y }) => ({ x, y, id, radiusX: 8, radiusY: 8, force: 1 });

export class Fingers {
  static async on(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }

  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();  // id -> {x, y}
  }

  points() {
    return [...this.down].map(([id, p]) => point(id, p));
  }

  async send(type, touchPoints) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async press(id, { x, y }) {
    this.down.set(id, { x, y });
    await this.send('touchStart', this.points());
  }

  async move(id, { x, y }) {
    this.down.set(id, { x, y });
    await this.send('touchMove', this.points());
  }

  // Moves finger id to `to` in even steps, one touch event a step.
  async drag(id, to, steps) {
    const from = this.down.get(id);
    for (let i = 1; i <= steps; ++i)
      await this.move(id, { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  }

  // This Chromium lifts the fingers a touchEnd lists and keeps the others down (a move
  // that leaves a finger out does not lift it).
  async lift(id) {
    const p = this.down.get(id);
    this.down.delete(id);
    await this.send('touchEnd', [point(id, p)]);
  }

  async tap(where) {
    await this.press(99, where);
    await this.lift(99);
  }
}

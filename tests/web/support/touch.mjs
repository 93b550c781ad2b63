// Fingers on the page's canvas through the DevTools protocol, which, unlike
// page.touchscreen, can hold one finger down while a second moves: the gas pedal held
// while the other thumb turns the wheel.
export class Fingers {
  static async on(page) {
    return new Fingers(await page.context().newCDPSession(page));
  }

  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();  // id -> {x, y}
  }

  points() {
    return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 8, radiusY: 8, force: 1 }));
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

  async lift(id) {
    this.down.delete(id);
    // The protocol lifts a finger that a move no longer lists; the last one is lifted
    // by an end that lists none.
    if (this.down.size) await this.send('touchMove', this.points());
    else await this.send('touchEnd', []);
  }

  async tap(where) {
    await this.press(99, where);
    await this.lift(99);
  }
}

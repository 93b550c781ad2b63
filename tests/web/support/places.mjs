// Where a finger goes for each control the browser tests tap, on the page's 1280 x 720
// canvas. The page answers for itself when it can (Module.kerbside.place, the centre of
// the widget its own hit test would press); otherwise these are the places the desktop
// program taps at the same size, read from its walk-through
// (`kerbside --headless --scenario tests/render/walk-en.ksc` prints "tap at (x, y)" for
// each step). The canvas is laid out by fractions of its size, so the two agree while
// content/frontend and content/town keep their layout.
export const places = {
  '#nameField': [640, 273],
  '#engineButton@intro': [640, 486],
  '#tapToContinue': [640, 360],
  '#privacyAccept': [824, 552],
  '#firstLanguageEnglish': [294, 331],
  '#claimButton0': [124, 522],
  '#playButton': [640, 295],
  '#highGraphics': [998, 374],
  '#graphicsBack': [77, 50],
  '#lessonsButton': [250, 526],
  '#level0': [122, 178],
  '#nextButtonInRuleDefine': [640, 662],
  '#engineButton': [359, 668],
  '#beltButton': [453, 668],
  '#Gas1': [1178, 576],
  '#steeringWheel': [179, 472],
  '#pauseButton': [1222, 130],
};

// The place of a control in page coordinates: the page's own answer, in canvas pixels,
// or the table's, scaled from 1280 x 720 to the canvas shown.
export async function placeOf(page, name) {
  const box = await page.locator('canvas').first().boundingBox();
  if (!box) throw new Error('the page has no visible canvas');
  const answered = await page.evaluate((id) => {
    const api = globalThis.Module?.kerbside;
    return typeof api?.place === 'function' ? api.place(id) : null;
  }, name.replace(/@.*$/, ''));
  if (answered) return { x: box.x + answered.x, y: box.y + answered.y };
  const known = places[name];
  if (!known) throw new Error(`no place known for ${name}: add it to tests/web/support/places.mjs`);
  return { x: box.x + (known[0] * box.width) / 1280, y: box.y + (known[1] * box.height) / 720 };
}

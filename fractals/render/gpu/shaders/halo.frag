// The blurred coverage brightens the sky pixels near the silhouette.
uniform sampler2D u_picture;
uniform sampler2D u_glow;
uniform vec3 u_glow_colour;
out vec4 o_colour;

void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec4 picture = texelFetch(u_picture, at, 0);
    vec3 bytes = floor(picture.rgb * 255.0 + 0.5);
    float glow = texelFetch(u_glow, at, 0).r;
    if (glow > 0.004 && picture.a < 0.5)
        bytes = min(vec3(255.0), bytes + floor(u_glow_colour * glow * 255.0));
    o_colour = vec4(bytes / 255.0, 1.0);
}
